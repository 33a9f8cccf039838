#include "form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    editor::Form1 window(QCoreApplication::applicationDirPath());
    window.load();
    window.showMaximized();
    return app.exec();
}

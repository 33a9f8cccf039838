#include "form1.h"

#include <qttexts.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    useUkrainianQtTexts(app);
    editor::Form1 window(QCoreApplication::applicationDirPath());
    window.load();
    window.showMaximized();
    return app.exec();
}

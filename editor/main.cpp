#include "form1.h"

#include <fonts.h>
#include <qttexts.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    useUkrainianQtTexts(app);
    addMissingFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    editor::Form1 window(QCoreApplication::applicationDirPath());
    window.load();
    window.showMaximized();
    return app.exec();
}

#include "form1.h"

#include <fonts.h>
#include <qttexts.h>
#include <startup.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    const auto app = startApplication(argc, argv);
    useUkrainianQtTexts(*app);
    addMissingFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    editor::Form1 window(QCoreApplication::applicationDirPath());
    window.load();
    window.showMaximized();
    return app->exec();
}

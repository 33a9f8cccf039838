#include "form1.h"
#include "randomsource.h"

#include <fonts.h>
#include <qttexts.h>
#include <startup.h>
#include <testfile.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    const auto app = startApplication(argc, argv);
    useUkrainianQtTexts(*app);
    addMissingFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    player::Form1 window(QCoreApplication::applicationDirPath(), makeSystemRandomSource());
    try {
        window.load();
    } catch (const TestFileError &error) {
        reportFatalError(nullptr, window.windowTitle(), error.message());
        return 1;
    }
    window.showMaximized();
    return app->exec();
}

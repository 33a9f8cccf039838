#include "form1.h"
#include "randomsource.h"

#include <fonts.h>
#include <qttexts.h>
#include <testfile.h>

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    useUkrainianQtTexts(app);
    addMissingFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    player::Form1 window(QCoreApplication::applicationDirPath(), makeSystemRandomSource());
    try {
        window.load();
    } catch (const TestFileError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        QMessageBox::critical(nullptr, window.windowTitle(), error.message());
        return 1;
    }
    window.showMaximized();
    return app.exec();
}

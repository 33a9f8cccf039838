// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "randomsource.h"

#include <fonts.h>
#include <qttexts.h>
#include <startup.h>
#include <testplace.h>

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    const auto app = startApplication(argc, argv);
    useUkrainianQtTexts(*app);
    addMissingFonts(travellingFontsFolder());
    // The window, and with it the two-second wait before the deal, starts once the test is there.
    std::unique_ptr<player::Form1> window;
    takeTest(programFolder(), [&window](const TakenTest &test) {
        window = std::make_unique<player::Form1>(makeSystemRandomSource());
        if (test.error) {
            reportFatalError(nullptr, window->windowTitle(), test.error->message());
            return;
        }
        window->load(test.entries);
        showProgramWindow(*window);
    });
    return app->exec();
}

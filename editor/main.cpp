// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include <fonts.h>
#include <qttexts.h>
#include <startup.h>
#include <testplace.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    const auto app = startApplication(argc, argv);
    useUkrainianQtTexts(*app);
    addMissingFonts(travellingFontsFolder());
    editor::Form1 window(programFolder());
    window.load();
    showProgramWindow(window);
    return app->exec();
}

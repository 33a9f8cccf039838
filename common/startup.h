// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QApplication;
class QWidget;

// Makes the program's one application object, seen by any screen reader that runs now or
// later, on X11 where an X server answers, else on Wayland. Where no graphical desktop can be
// reached (no display, one out of reach, an unknown platform), says so in Ukrainian on standard
// error, with the cause and what to do, and ends the program with status 1 before any window is
// made.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

// Tells of a failure that ends the program: always on standard error, and in a critical
// message box over `parent` where a person can answer one (not on a screenless platform). Returns
// at once; the event loop then ends with status 1, once the box is closed.
void reportFatalError(QWidget *parent, const QString &title, const QString &message);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "twips.h"

#include <QString>

class QWidget;

// Dresses a program's one window: its design name, caption, the program's icon (the name of
// its pictures under :/pictures, at 32 and 128 pixels), a background of the given &H00BBGGRR&
// colour, the client size in twips it has when restored, and the smallest client size at which
// its whole design is still shown (smallestBoard()).
void dressFormWindow(QWidget &window, const QString &caption, const QString &icon,
                     quint32 backColour, int widthTwips, int heightTwips, const TwipScale &scale);

// The scale at which the window shows its design of the given size in twips: fitted whole to its
// client area, centred, at least smallestBoard().
TwipScale boardScale(const QWidget &window, int widthTwips, int heightTwips);

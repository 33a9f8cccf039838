#pragma once

#include <QString>

class QWidget;
class TwipScale;

// Dresses a program's one window: its design name, caption, the program's icon (the name of
// its pictures under :/pictures, at 32 and 128 pixels), a background of the given &H00BBGGRR& colour, and the client size in
// twips it has when restored.
void dressFormWindow(QWidget &window, const QString &caption, const QString &icon,
                     quint32 backColour, int widthTwips, int heightTwips, const TwipScale &scale);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenreaders.h"

#include <QByteArray>

void serveScreenReaders()
{
    // Qt 6.4 reads the accessibility bus's IsEnabled and ScreenReaderEnabled once, at start, and
    // never hears them change, so a reader started later would find nothing. Like a GTK program
    // the window is therefore always on the bus. Qt sends an event only while some listener has
    // asked for its kind, so with no reader running that costs little more than the sign-on.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

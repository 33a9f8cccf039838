#include "screenreaders.h"

#include <QByteArray>

void serveScreenReaders()
{
    // Qt 6.4 reads the accessibility bus's IsEnabled and ScreenReaderEnabled once, at start, and
    // never hears them change, so a reader started later would find nothing. Like a GTK program
    // the window is therefore always on the bus; it costs nothing noticeable while no one listens.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

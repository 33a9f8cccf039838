// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which display platform Qt starts the windows on, and what to say when none starts. One build
// per platform: displayplatform_linux.cpp (X11 first, then Wayland) and
// displayplatform_single.cpp (Windows and the browser, which have one platform each).

// Before the application object is made: sets the display platforms Qt tries, in order, unless
// the user has chosen one, and returns what to tell, in Ukrainian, should none of them start:
// the cause and what to do.
QString chooseDisplayPlatforms();

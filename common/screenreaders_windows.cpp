// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenreaders.h"

void serveScreenReaders()
{
    // UI Automation asks the window itself when a reader starts; nothing to prepare.
}

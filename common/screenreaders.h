// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the program's windows known to a screen reader whenever one runs, also one started
// after the program. Call before the application object is made. Each platform has its own build.
void serveScreenReaders();

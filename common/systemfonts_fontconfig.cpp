// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemfonts.h"

#include <fontconfig/fontconfig.h>

#include <future>

void readSystemFontsAside()
{
    // Qt reads the configuration (some 6 ms of files parsed and caches opened) as it first
    // looks for a font, on the window's thread. Any thread may read it: the first one done
    // serves every thread, and one that asks meanwhile reads its own copy, which fontconfig then
    // drops. Kept until the program ends, whose end waits for it should it end sooner.
    static const std::future<void> reading = std::async(std::launch::async, [] { FcInit(); });
}

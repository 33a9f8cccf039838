// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starts reading the system's font configuration beside the program's own start, where the
// system has one that every thread shares (fontconfig's): the first window's letters need it
// some 15 ms later, once the display is reached. Call before the application object is made,
// after shareOneHeap(). Each platform has its own build: systemfonts_fontconfig.cpp (Linux) and
// systemfonts_none.cpp (Windows and the browser, whose fonts Qt finds without it).
void readSystemFontsAside();

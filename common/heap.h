// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the program's memory is handed out. One build per platform: heap_glibc.cpp (Linux) and
// heap_single.cpp (Windows and the browser, whose allocators need nothing told).

// Before any thread starts: every thread takes its memory from the one heap. glibc gives each
// new thread a heap of its own by default, a speed-up for programs whose threads allocate all
// the time; here the few threads (Qt's X and D-Bus readers, a picture's first decoding) allocate
// little, and each heap would keep what they freed as the program's own memory (some 150 KiB
// of the editor's and the player's, 300 KiB on a screen scaled by 2).
void shareOneHeap();

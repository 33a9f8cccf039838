// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Moments of a save or a read that no outside event makes on demand, made by standing in for
// the C library's calls in this process. Built on Linux only: the test executable's own
// definitions take the place of the C library's.

// Makes the next `times` opens of a file whose name ends in `name` fail with EINTR, as when a
// signal comes in while the system waits on a slow disk or share (0: open normally again).
void interruptOpensOf(const char *name, int times);

// How many of those interruptions have not come yet.
int interruptionsLeft();

// Runs `meanwhile` once, just before the next save locks the file it writes: where another
// save that starts at that moment runs.
void beforeNextSaveLock(std::function<void()> meanwhile);

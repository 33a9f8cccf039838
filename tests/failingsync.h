// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes every fsync and fdatasync of this process fail with `error` (0: work again), as they
// do on a failing USB stick or network share. Built on Linux only: the test executable's own
// definitions take the place of the C library's.
void failSyncWith(int error);

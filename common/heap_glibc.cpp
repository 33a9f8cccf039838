// SPDX-License-Identifier: GPL-3.0-or-later
#include "heap.h"

#include <malloc.h>

void shareOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}

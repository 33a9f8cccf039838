// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemfonts.h"

void readSystemFontsAside()
{
}

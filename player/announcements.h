// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardstate.h"

#include <QString>

namespace player {

// What a screen reader says of card n, in Ukrainian: the board's last report while it is about
// n and not a verdict, else what the card is and its state.
QString cardDescription(const BoardState &board, int n);

} // namespace player

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardstate.h"

#include <QString>

namespace player {

// The words a screen reader is told of the report, in Ukrainian; none when it tells nothing.
QString reportWords(const BoardState &board, const Report &report);
// What a screen reader says of card n, in Ukrainian: the board's last report while it is about
// n and not a verdict, else what the card is and its state.
QString cardDescription(const BoardState &board, int n);
// The score as it is said aloud, "Так 3, Ні 1, Оцінка 8"; none before the first count.
QString scoreSaid(const BoardState &board);

} // namespace player

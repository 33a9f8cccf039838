// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace player {

// Makes the player's window known to assistive technology, once per program: its cards in
// the order they stand on the screen, each a button named by its caption, whose press action
// does what Space does.
void installCardAccessibility();

} // namespace player

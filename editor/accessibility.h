// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QWidget;

namespace editor {

// Makes a screen reader see each one-line box of the editor with its whole text in one run of
// text attributes, so that it reads the text to its last letter. Call before the boxes exist.
void installBoxAccessibility();

// Tab into the box leaves its text as it was, unselected, the caret where it stood: a screen
// reader then reads the box's name, then its text once, where a selection made on arrival is
// read out first, before the name.
void keepTextUnselectedOnTab(QLineEdit &box);

// A screen reader reads the window's description, its instructions, when the window comes up;
// once the teacher has moved on from the first control, the description is dropped, so that it
// is not read again each time one of the window's message boxes closes.
void describeOnceAtStart(QWidget &form);

} // namespace editor

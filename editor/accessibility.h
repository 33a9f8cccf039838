#pragma once

class QWidget;

namespace editor {

// Makes a screen reader see each one-line box of the editor with its whole text in one run of
// text attributes, so that it reads the text to its last letter. Call before the boxes exist.
void installBoxAccessibility();

// A screen reader reads the window's description, its instructions, when the window comes up;
// once the teacher has moved on from the first control, the description is dropped, so that it
// is not read again each time one of the window's message boxes closes.
void describeOnceAtStart(QWidget &form);

} // namespace editor

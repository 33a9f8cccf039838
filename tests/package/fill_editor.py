#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""fill_editor.py: fills the editor's 24 boxes with the lines of standard input (a line break
inside a box written as \\n) through the accessibility bus, as a switch user's assistive tool
would, then presses its save button. Where no keyboard or pointer reaches the window (a Wayland
compositor with no input devices) this is how a test types. Exits with 0 once the button was
pressed, else says what was missing and exits with 1."""

import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The desktop tests' listener finds a window on the bus by its name.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from atspi_listener import find_window  # noqa: E402

WINDOW = "Диктант тест "
BUTTON = "Запис тексту тесту в файл"


def walk(accessible, found):
    """Every object under this one by its name."""
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        found.setdefault(child.get_name(), child)
        walk(child, found)
    return found


def main():
    texts = [line.rstrip("\n").replace("\\n", "\n") for line in sys.stdin]
    if len(texts) != 24:
        sys.exit(f"24 lines wanted, {len(texts)} given")
    window = None
    for _ in range(200):
        try:
            window = find_window(WINDOW)
        except GLib.Error:
            window = None
        if window is not None:
            break
        time.sleep(0.1)
    if window is None:
        sys.exit(f"no window «{WINDOW}» on the accessibility bus")
    found = walk(window, {})
    for n, text in enumerate(texts):
        row = n // 2 + 1
        name = f"Початок речення {row}" if n % 2 == 0 else f"Закінчення речення {row}"
        box = found.get(name)
        if box is None or not Atspi.EditableText.set_text_contents(box, text):
            sys.exit(f"box «{name}» cannot be filled")
    button = found.get(BUTTON)
    if button is None:
        sys.exit(f"no button «{BUTTON}»")
    if not Atspi.Action.do_action(button, 0):
        sys.exit(f"the button «{BUTTON}» cannot be pressed")


main()

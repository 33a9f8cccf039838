#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens on the accessibility bus as a screen reader does and reports on standard output, one
JSON object a line: "ready" once it listens, then every focus, checked-state, name and
description event with what its source says of itself. A line "tree NAME" on standard input asks
for the children of the window named NAME, as a screen reader walks them, each with its place on
the screen, and the window's own; end of input ends the listener."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EVENTS = (
    "object:state-changed:focused",
    "object:state-changed:checked",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
)


def report(message):
    print(json.dumps(message, ensure_ascii=False), flush=True)


def about(accessible):
    """What an object tells of itself, from the listener's cache where it has one, as a screen
    reader would hear it."""
    try:
        return {
            "name": accessible.get_name(),
            "role": Atspi.role_get_name(accessible.get_role()),
            "description": accessible.get_description(),
            "children": accessible.get_child_count(),
        }
    except GLib.Error as error:
        return {"error": error.message}


def extents(accessible):
    """Where an object lies on the screen, as a screen reader's magnifier or a braille display
    would follow it."""
    try:
        box = accessible.get_extents(Atspi.CoordType.SCREEN)
        return {"x": box.x, "y": box.y, "width": box.width, "height": box.height}
    except GLib.Error as error:
        return {"error": error.message}


def on_event(event):
    message = {"event": event.type, "detail1": event.detail1}
    message.update(about(event.source))
    report(message)


def find_window(name):
    desktop = Atspi.get_desktop(0)
    for a in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(a)
        if application is None:
            continue
        application.clear_cache()
        for w in range(application.get_child_count()):
            window = application.get_child_at_index(w)
            if window is not None and window.get_name() == name:
                return window
    return None


def on_input(channel, condition):
    line = sys.stdin.readline()
    if not line:
        Atspi.event_quit()
        return False
    command, _, argument = line.rstrip("\n").partition(" ")
    if command == "tree":
        window = find_window(argument)
        if window is None:
            report({"tree": None})
        else:
            # Asked afresh: the order follows the cards, not what was cached earlier.
            window.clear_cache()
            children = [window.get_child_at_index(i) for i in range(window.get_child_count())]
            report({"tree": [dict(about(child), extents=extents(child))
                             for child in children if child is not None],
                    "extents": extents(window)})
    return True


def main():
    listener = Atspi.EventListener.new(on_event)
    for event in EVENTS:
        listener.register(event)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()),
                      GLib.IO_IN | GLib.IO_HUP, on_input)
    report({"ready": True})
    Atspi.event_main()


if __name__ == "__main__":
    main()

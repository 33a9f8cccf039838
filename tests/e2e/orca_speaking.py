#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""orca_speaking.py DEBUGFILE: runs the system's Orca in Ukrainian with its debug log in DEBUGFILE,
written a line at a time, so that what it says ("SPEECH OUTPUT: '...'") can be read while it runs.
Orca opens the log with Python's default buffering; it is opened line-buffered here instead."""

import builtins
import os
import runpy
import sys

log = os.path.abspath(sys.argv[1])
system_open = builtins.open


def open_log_line_buffered(file, mode="r", *args, **kwargs):
    if isinstance(file, str) and os.path.abspath(file) == log and "w" in mode:
        return system_open(file, mode, buffering=1, encoding="utf-8")
    return system_open(file, mode, *args, **kwargs)


builtins.open = open_log_line_buffered
sys.argv = ["orca", "--debug-file", log]
runpy.run_path("/usr/bin/orca", run_name="__main__")

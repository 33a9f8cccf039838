# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the Qt builds: qt_unused_features, the configure options that leave out what neither
# program nor any test uses, so that a first build on a two-core machine takes minutes less (and,
# in the browser, each program is smaller). What stays: the widgets of the two windows, the
# message boxes and the file dialog with all it is made of, drag and drop, the clipboard,
# shortcuts and accessibility; the main window and tool bar, which Qt 6.4's widgets library
# cannot leave out (its compatibility file includes them whatever is configured), and the input
# dialog and tab widget, which the Windows style plugin draws.
qt_unused_features=(
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-vulkan
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-movie -no-feature-sessionmanager
    -no-feature-undocommand -no-feature-undostack -no-feature-undogroup -no-feature-undoview
    -no-feature-syntaxhighlighter -no-feature-whatsthis
    -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget
    -no-feature-statusbar -no-feature-toolbox
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-lcdnumber -no-feature-dial
    -no-feature-keysequenceedit -no-feature-fontcombobox -no-feature-fontdialog
    -no-feature-colordialog -no-feature-wizard -no-feature-errormessage -no-feature-progressdialog
    -no-feature-splashscreen -no-feature-columnview -no-feature-tablewidget
    -no-feature-textbrowser -no-feature-commandlinkbutton
)

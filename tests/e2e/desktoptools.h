// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWindow>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

#include "testhelpers.h"

// What the end-to-end tests do on the real X server: desktop tools run through QProcess, windows
// found by title, screenshots taken and read.

// How long a window or a tool is waited for, in milliseconds.
constexpr int WindowWait = 20000;

// Runs a desktop tool while this process keeps handling its own events, so that a window of
// the test itself sees the pointer the tool moves. Returns the tool's standard output.
QString tool(const QString &program, const QStringList &arguments, int timeout = WindowWait);

// The id of the first visible window whose title matches the pattern, once it is there.
QString findWindow(const QString &pattern);

bool isMaximised(const QString &window);

// A window's title, blanks and all.
QString windowName(const QString &window);

// A window's client area on the screen, and its top-left corner.
QRect clientArea(const QString &window);
QPoint clientOrigin(const QString &window);

// The screen's size, in its own pixels.
QSize screenSize();

// The part of the screen windows may take, all but the taskbars, in the screen's own pixels.
QRect workArea();

// A taskbar along the bottom of the screen, `height` of the screen's pixels high, as a desktop's
// panel is: a dock that reserves its strut, for as long as the window returned lives. Null when
// the window manager never made room for it.
std::unique_ptr<QWindow> showTaskbar(int height);

// Where a screenshot of this name is kept.
QString screenshotPath(const QString &name);

// The whole screen, kept under the name given.
QImage screenshot(const QString &name);

// Pixels within a part of the screen that `wanted` takes.
template<typename Test>
int pixelsLike(const QImage &image, const QRect &area, Test wanted)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += wanted(image.pixelColor(x, y));
    return count;
}

// Pixels in the beginning cards' blue within a part of the screen.
int bluePixels(const QImage &image, const QRect &area);

// Presses one key (an xdotool key name) or types a text on the focused window.
void key(const QString &name);
void type(const QString &text);

// Clicks the left button at a screen point.
void click(QPoint at);

// Drags with the real pointer from one screen point to another in a few steps.
void dragOnScreen(QPoint from, QPoint to);

// Types a short test into the editor's window from its start, with the keyboard. Returns the 24
// entries as typed.
QStringList typeTestIntoEditor(const QString &window);

// The screen point and rectangle of a place in the editor's window, given in twips of its
// design, which the editor draws fitted to its window. In the screen's pixels, whatever scale
// factor or DPI the editor was started with, as long as its board is drawn at least half size.
QPoint editorPoint(const QString &window, int left, int top);
QRect editorRect(const QString &window, int left, int top, int width, int height);

// The same for the player's window.
QRect playerRect(const QString &window, int left, int top, int width, int height);

// Clicks the editor's save button.
void clickEditorButton(const QString &window);

// Answers the question the editor asks over its window with the keyboard: Так (Tab from the
// default Ні, then Space) or Ні (Escape). True once the question came, was answered and the editor's
// window has the focus again.
bool answerEditorQuestion(const QString &window, bool yes);
// Presses `keys` over the editor's window until a window of its own (a question or a message)
// comes over it, at most three times; true once one came. On a machine busy with a build, a
// chord pressed just after a question closed now and then goes unseen, as a teacher who then
// presses it again would find.
bool pressUntilEditorAsks(const QString &window, const QString &keys);

// The test file holding these entries, as the editor writes it when no character needs replacing.
QByteArray testFileBytes(const QStringList &entries);


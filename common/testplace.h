// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <testfile.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIcon;
class QWidget;

// Where the test comes from, where it goes, how the window meets the screen and where the
// programs find what travels with them. One build per platform: testplace_desktop.cpp (the
// program's folder) and testplace_web.cpp (the web page and its folder on the site).

// The pupil's test: its 24 entries, or why there are none.
struct TakenTest
{
    QStringList entries;
    std::optional<TestFileError> error;
};

// The folder that stands for the program's own: where its test lies.
QString programFolder();

// Hands `ready` the pupil's test. On a desktop, Тест.txt in `folder`, read before this returns.
// In a browser, the test in the page's link (#t=, the file's bytes in base64url; see
// testlink.h), else Тест.txt fetched from the page's folder; `ready` then runs later, from the
// event loop, or before this returns when the page has fetched it already. A link that names a
// test it has lost never falls back to the folder's.
void takeTest(const QString &folder, std::function<void(const TakenTest &)> ready);

// Hands the teacher's test on. On a desktop, writes Тест.txt in `folder` (throws
// TestFileError). In a browser, offers the file's bytes as the download Тест.txt and shows the
// pupils' link to the test in the page, beside the board.
void giveTest(const QString &folder, const QStringList &entries);

// What the editor says once the test was handed on: a sentence with %1 for where the test went,
// and that place.
struct GivenTestNotice
{
    QString text;
    QString place;
};
GivenTestNotice givenTestNotice(const QString &folder);

// The question the editor asks before handing on these entries as an empty test, or an empty
// string when it asks none. On a desktop only when all 24 are empty and the test saved in
// `folder` holds text; in a browser whenever all 24 are empty, since there is no saved test to
// protect there but the pupils' link would hold no sentence.
QString emptyTestQuestion(const QString &folder, const QStringList &entries);

// Shows the program's one window: maximised on a desktop; in a browser filling the page
// without a title bar, since the page is the window there.
void showProgramWindow(QWidget &window);

// Gives `window` the icon that `make` makes: on a desktop at once; in a browser once the
// window's first frame is painted, since the icon shows there only in the title bars of its
// message boxes, which come later, and making it (decoding its pictures) would delay that frame.
void giveWindowIcon(QWidget &window, const std::function<QIcon()> &make);

// The smallest the board is drawn, against its design size. On a desktop half: below that it
// would no longer be read or played, so a smaller window cuts it instead. In a browser no
// limit: the page is all the screen a phone has, and a board cut there could not be finished.
qreal smallestBoard();

// Whether a screen reader follows the keyboard focus from control to control, and so reads what
// is said with the control the focus arrives at. On a desktop it does. Qt's screen-reader layer
// in a browser moves no focus in the page, so there whatever a window tells goes aloud.
bool screenReaderFollowsFocus();

// Hands the words a window tells a screen reader (see Announcer) to the page's live region,
// which a browser reads aloud whenever its text changes; empty words clear it. On a desktop the
// notification itself is read, and this does nothing.
void tellLiveRegion(const QString &words);

// Where the stand-in fonts and Qt's Ukrainian texts lie: beside the program on a desktop (its
// folder, Qt's own place), inside the program in a browser.
QString travellingFontsFolder();
QString qtTextsFolder();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <testfile.h>
#include <twips.h>

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class Announcer;
class OutlineFrame;
class PiecedPictureBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace editor {

class RaisedButton;
class Sponge;

// The teacher's window: twenty-four boxes for the beginnings and endings of twelve sentences,
// a button that writes them as the test, and a sponge that wipes every box.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // `folder` is where the test file is written.
    explicit Form1(const QString &folder, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up before the window is first shown: empties every box.
    void load();

    // Puts the test saved at `path` into the boxes for mending, after asking when a box holds
    // text; a file that is no test is reported and the boxes stay as they were.
    void openTest(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Tells the teacher why the test was not saved: opens a critical message box over the
    // window and returns at once.
    virtual void reportError(const QString &message);

    // Ctrl+Z right after the sponge, wherever the focus is, puts the wiped boxes back.
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Keeps a dropped file from being typed into a box as its name.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes every control, from the bottom of the stack up, and sets the Tab order.
    void createControls();
    // Keeps a control's design place (twips) and font size for relayout().
    void place(QWidget *control, int left, int top, int width, int height, qreal points = 0);
    void createBoardAndInstructions();
    void createDoneLine();
    Sponge *createSponge();
    void createButton();
    void createBoxes();
    // The focus frames of the boxes, and of the button and the sponge.
    void createFocusFrames(Sponge *sponge);
    // Places and sizes every control, and sets its letters, for the window's present size.
    void relayout();
    void emptyBoxes();
    // The sponge: empties every box, keeping what they held for Ctrl+Z, and tells a screen
    // reader so.
    void wipe();
    // Puts back what the sponge wiped, text and caret, if nothing was typed since; returns
    // whether it did.
    bool undoWipe();
    // Whether a key is the one that takes the sponge's wipe back, and there is a wipe to take back.
    bool takesWipeBack(const QKeyEvent &event) const;
    void save();
    // Asks before a test with rows half filled or empty is handed on, naming them; Ні goes back
    // to the first empty box.
    void confirmUnfinishedSave(const QStringList &entries, const QList<int> &rows);
    // Hands the entries on as the test and, once that worked, ends the editing as a save does.
    void store(const QStringList &entries);
    // Asks a Так/Ні question over the window, Ні the default, and returns at once; `yes` runs
    // once the teacher has answered Так, `otherwise` (if any) once they have answered Ні or
    // Escape.
    void askYesNo(const QString &question, std::function<void()> yes,
                  std::function<void()> otherwise = {});
    // Puts the 24 entries of the test opened from `path` into the boxes.
    void putInBoxes(const QStringList &entries, const QString &path);
    // The button saves again: enabled, in the Tab order, with the tooltip of a working button.
    void startEditing();
    // Shows what the editor has just done on the line under the board.
    void tellDone(const QString &what, const QString &path);
    // Sets the line under the board to what it last told, the path cut to the line's width.
    void fitDoneLine();
    // The text of box n (1..24) as it goes into the file.
    QString boxText(int n) const;
    // Box n (1..24).
    QWidget *box(int n) const;

    QString m_folder;
    TwipScale m_scale;
    // A control with its design place in twips (of no size: as large as its text) and its font
    // size in points (0: the control has no text of its own).
    struct Placed
    {
        QWidget *control;
        QRect twips;
        qreal points;
    };
    QList<Placed> m_placed;
    PiecedPictureBox *m_board = nullptr;
    QPlainTextEdit *m_text1 = nullptr;
    // Boxes 2..24; index 0 and 1 stay empty so that a box keeps its own number.
    std::array<QLineEdit *, TestEntryCount + 1> m_lines{};
    RaisedButton *m_command1 = nullptr;
    QLabel *m_done = nullptr;
    // What the line under the board tells, "%1" standing for the path, and the whole path.
    QString m_doneWhat;
    QString m_donePath;
    OutlineFrame *m_boxFrame = nullptr;
    OutlineFrame *m_buttonFrame = nullptr;
    Announcer *m_announcer = nullptr;

    // What the sponge wiped, for Ctrl+Z: each box's text (line breaks as '\n') and caret, at
    // indices 1..24, and the first box's selection anchor. Gone once a box holds text again.
    struct WipedBoxes
    {
        std::array<QString, TestEntryCount + 1> texts;
        std::array<int, TestEntryCount + 1> carets{};
        int firstAnchor = 0;
    };
    std::optional<WipedBoxes> m_wiped;
};

} // namespace editor

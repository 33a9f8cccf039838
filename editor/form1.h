#pragma once

#include <testfile.h>
#include <twips.h>

#include <QWidget>

#include <array>
#include <functional>

class Announcer;
class OutlineFrame;
class PictureBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace editor {

class RaisedButton;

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

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Keeps a dropped file from being typed into a box as its name.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    // Places and sizes every control, and sets its letters, for the window's present size.
    void relayout();
    void emptyBoxes();
    // The sponge: empties every box and tells a screen reader so.
    void wipe();
    void save();
    // Hands the entries on as the test and, once that worked, ends the editing as a save does.
    void store(const QStringList &entries);
    // Asks before an empty test takes the place of a saved one; stores it if the teacher agrees.
    void confirmEmptySave(const QStringList &entries);
    // Asks a Так/Ні question over the window, Ні the default, and returns at once; `yes` runs
    // once the teacher has answered Так.
    void askYesNo(const QString &question, std::function<void()> yes);
    // Puts the 24 entries of the test opened from `path` into the boxes.
    void putInBoxes(const QStringList &entries, const QString &path);
    // Shows what the editor has just done on the line under the board.
    void tellDone(const QString &what, const QString &path);
    // Sets the line under the board to what it last told, the path cut to the line's width.
    void fitDoneLine();
    // The text of box n (1..24) as it goes into the file.
    QString boxText(int n) const;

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
    PictureBox *m_board = nullptr;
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

    // What the save works with. `m_boxTexts` keeps, at indices 1..24, the texts of the last save
    // attempt to the end of the run; `m_i` counts the entries as they are handed on.
    qint16 m_i = 0;
    std::array<QString, TestEntryCount + 1> m_boxTexts;
};

} // namespace editor

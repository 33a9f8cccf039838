#pragma once

#include <testfile.h>
#include <twips.h>

#include <QWidget>

#include <array>

class OutlineFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace editor {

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

protected:
    // Tells the teacher why the test was not saved: opens a critical message box over the
    // window and returns at once.
    virtual void reportError(const QString &message);

private:
    void createControls();
    void emptyBoxes();
    void save();
    // Hands the entries on as the test and, once that worked, ends the editing as a save does.
    void store(const QStringList &entries);
    // Asks before an empty test takes the place of a saved one; stores it if the teacher agrees.
    void confirmEmptySave(const QStringList &entries);
    // The text of box n (1..24) as it goes into the file.
    QString boxText(int n) const;

    QString m_folder;
    TwipScale m_scale;
    QPlainTextEdit *m_text1 = nullptr;
    // Boxes 2..24; index 0 and 1 stay empty so that a box keeps its own number.
    std::array<QLineEdit *, TestEntryCount + 1> m_lines{};
    QPushButton *m_command1 = nullptr;
    OutlineFrame *m_boxFrame = nullptr;
    OutlineFrame *m_buttonFrame = nullptr;

    // What the save works with. `m_boxTexts` keeps, at indices 1..24, the texts of the last save
    // attempt to the end of the run; `m_i` counts the entries as they are handed on.
    qint16 m_i = 0;
    std::array<QString, TestEntryCount + 1> m_boxTexts;
};

} // namespace editor

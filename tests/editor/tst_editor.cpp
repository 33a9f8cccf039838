// SPDX-License-Identifier: GPL-3.0-or-later
#include "failingsync.h"
#include "smallfilesystem.h"
#include "testhelpers.h"

#include <announcer.h>
#include <form1.h>

#include <controlface.h>

#include <testfile.h>
#include <testplace.h>
#include <twips.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The window with its error report kept for the test instead of shown.
class QuietForm1 : public editor::Form1
{
public:
    using Form1::Form1;
    QStringList reports;

protected:
    void reportError(const QString &message) override { reports << message; }
};

QString testPath(const QTemporaryDir &dir)
{
    return QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("Тест.txt")));
}

QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QByteArray record(const QByteArray &text)
{
    return '"' + text + "\"\r\n";
}

QWidget *box(const QWidget &form, int n)
{
    return form.findChild<QWidget *>(QStringLiteral("Text%1").arg(n));
}

QPushButton *command1(const QWidget &form)
{
    return form.findChild<QPushButton *>(QStringLiteral("Command1"));
}

QWidget *sponge(const QWidget &form)
{
    return form.findChild<QWidget *>(QStringLiteral("Image2"));
}

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(const QColor &colour)
{
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
            + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The median colour of the pixels just outside a rectangle: the chalkboard around a control,
// letters and the odd strip of the board's metal frame aside.
QColor surroundings(const QImage &image, const QRect &rect)
{
    QList<QColor> colours;
    const QRect around = rect.adjusted(-1, -1, 1, 1);
    for (int x = around.left(); x <= around.right(); ++x)
        colours << image.pixelColor(x, around.top()) << image.pixelColor(x, around.bottom());
    for (int y = around.top() + 1; y < around.bottom(); ++y)
        colours << image.pixelColor(around.left(), y) << image.pixelColor(around.right(), y);
    std::sort(colours.begin(), colours.end(),
              [](const QColor &a, const QColor &b) { return luminance(a) < luminance(b); });
    return colours.at(colours.size() / 2);
}

// What a box shows, line breaks as '\n'.
QString shown(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    return qobject_cast<QPlainTextEdit *>(box)->toPlainText();
}

void setShown(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else
        qobject_cast<QPlainTextEdit *>(box)->setPlainText(text);
}

QString numbered(int n)
{
    return QStringLiteral("текст %1").arg(n);
}

void fillBoxes(const QWidget &form)
{
    for (int n = 1; n <= TestEntryCount; ++n)
        setShown(box(form, n), numbered(n));
}

// Types into whatever has the keyboard focus, one key per character, as a Cyrillic layout
// would deliver them.
void type(QWindow *window, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A loaded window on screen, holding the keyboard focus, as the teacher first sees it.
std::unique_ptr<QuietForm1> openWindow(const QString &folder)
{
    auto form = std::make_unique<QuietForm1>(folder);
    form->load();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Gives the owner its rights on a folder back, so that a failed check still lets the
// temporary folder go.
struct WritableAgain
{
    QString folder;
    ~WritableAgain()
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// While it lives, this thread is held to permission bits as an ordinary teacher is, even when
// the tests run as root: it lays down the capabilities that override them, and takes them up
// again at the end.
class HeldToPermissions
{
public:
    HeldToPermissions()
    {
#ifdef Q_OS_LINUX
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
#endif
    }
    ~HeldToPermissions()
    {
#ifdef Q_OS_LINUX
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
#endif
    }
    HeldToPermissions(const HeldToPermissions &) = delete;
    HeldToPermissions &operator=(const HeldToPermissions &) = delete;

private:
#ifdef Q_OS_LINUX
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
#endif
};

enum class Obstacle {
    FolderInTheWay,
    ReadOnlyFolder,
    ReadOnlyFolderWithTest,
    ReadOnlyFile,
    FullDisk,
    FailingSync,
};

// Waits, from inside whatever event loop runs, for a question box over the window, keeps what it
// shows and answers it; a save that asks nothing leaves it waiting.
class Answerer
{
public:
    explicit Answerer(std::function<void(QMessageBox &)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_timer.stop();
            asked = true;
            text = box->text();
            icon = box->icon();
            parent = box->parentWidget();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            std::sort(buttons.begin(), buttons.end());
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
            m_answer(*box);
        });
        m_timer.start(0);
    }

    bool asked = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;

private:
    std::function<void(QMessageBox &)> m_answer;
    QTimer m_timer;
};

QAbstractButton *buttonOf(const QMessageBox &box, const QString &text)
{
    for (QAbstractButton *button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

enum class Answer { ClickNo, Escape, Enter, ClickYes };

void answer(QMessageBox &question, Answer with)
{
    switch (with) {
    case Answer::ClickNo:
        QTest::mouseClick(buttonOf(question, QStringLiteral("Ні")), Qt::LeftButton);
        break;
    case Answer::Escape:
        QTest::keyClick(&question, Qt::Key_Escape);
        break;
    case Answer::Enter:
        QTest::keyClick(&question, Qt::Key_Return);
        break;
    case Answer::ClickYes:
        QTest::mouseClick(buttonOf(question, QStringLiteral("Так")), Qt::LeftButton);
        break;
    }
}

QLabel *doneLine(const QWidget &form)
{
    return form.findChild<QLabel *>(QStringLiteral("doneLine"));
}

// Drags what `data` holds over `target` and lets it go there, as a file manager or another
// program would; true when the target took it.
bool drop(QWidget *target, QMimeData &data)
{
    const QPointF at = QRectF(target->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

bool dropFile(QWidget *target, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // File managers offer the name as text too, which a box would otherwise type in.
    data.setText(path);
    return drop(target, data);
}

// Where a dragged test file may be let go: the board, or any box, the many-line first one too.
enum class Way { CtrlO, DropOnBoard, DropOnBox, DropOnFirstBox };

// What stands where the editor looks for a test: nothing, a folder, a pipe, a file this user may
// not read; or a dropped file that holds only three parts.
enum class Unopenable { NoTest, Folder, Pipe, Unreadable, ThreeParts };

// A test as the player deals it, with a line break in the first beginning.
QStringList mendableTest()
{
    QStringList entries;
    entries << QStringLiteral("Весна\r\nприйшла") << QStringLiteral("у ґанок, і їжак є");
    for (int n = 3; n <= TestEntryCount; ++n)
        entries << numbered(n);
    return entries;
}

// How the sponge is used: by a click while typing in a box, or by Space on it.
enum class Wipe { ClickInBox, ClickInFirstBox, SpaceOnSponge };

} // namespace

Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(Wipe)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Unopenable)

class EditorTest : public QObject
{
    Q_OBJECT

private slots:
    void loadEmptiesEveryBoxAndFocusesTheButton();
    void tabRunsFromTheButtonThroughTheBoxes();
    void keyOnTheOpeningFocusSavesAnEmptyTest_data();
    void keyOnTheOpeningFocusSavesAnEmptyTest();
    void emptySaveOverASavedTestAsksFirst_data();
    void emptySaveOverASavedTestAsksFirst();
    void emptyTestQuestionAsksOverASavedTestOnly_data();
    void emptyTestQuestionAsksOverASavedTestOnly();
    void saveWritesTheTypedTextsInTheFileFormat();
    void unfinishedTestAsksFirst_data();
    void unfinishedTestAsksFirst();
    void saveEmptiesTheFirstBoxAndTheSpongeWipesAll();
    void saveSaysWhereTheTestWent_data();
    void saveSaysWhereTheTestWent();
    void openPutsTheSavedTestInTheBoxes_data();
    void openPutsTheSavedTestInTheBoxes();
    void reopenedTestSavesAgain_data();
    void reopenedTestSavesAgain();
    void openAsksBeforeReplacingTypedText_data();
    void openAsksBeforeReplacingTypedText();
    void openReportsWhatIsNoTest_data();
    void openReportsWhatIsNoTest();
    void draggedTextStillGoesIntoABox();
    void failingSaveKeepsEverything_data();
    void failingSaveKeepsEverything();
    void failingSaveShowsTheErrorOverTheWindow();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void captionsAreExact_data();
    void captionsAreExact();
    void screenReaderReadsTheWindowAsAWindow();
    void descriptionIsReadOnceAtStart();
    void boxesReadWhole_data();
    void boxesReadWhole();
    void controlsLookAsDesigned();
    void buttonShowsItsGreyEnabledAndDisabled();
    void spongeWorksFromTheKeyboard_data();
    void spongeWorksFromTheKeyboard();
    void spongeWipeIsTakenBackByCtrlZ_data();
    void spongeWipeIsTakenBackByCtrlZ();
    void focusFramesStandOut_data();
    void focusFramesStandOut();
};

void EditorTest::loadEmptiesEveryBoxAndFocusesTheButton()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);

    for (int n = 1; n <= TestEntryCount; ++n)
        QVERIFY2(shown(box(*form, n)).isEmpty(), qPrintable(box(*form, n)->objectName()));
    QCOMPARE(QApplication::focusWidget(), command1(*form));
    QVERIFY(command1(*form)->isEnabled());
    QVERIFY(!QFileInfo::exists(testPath(dir)));
}

void EditorTest::tabRunsFromTheButtonThroughTheBoxes()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QWindow *window = form->windowHandle();

    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box(*form, 1));
    type(window, QStringLiteral("рядок"));
    // Tab in the one multi-line box moves on too, instead of writing a tab into it.
    for (int n = 2; n <= TestEntryCount; ++n) {
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(*form, n));
    }
    QCOMPARE(shown(box(*form, 1)), QStringLiteral("рядок"));
    // The sponge comes last, then round to the button.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sponge(*form));
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), command1(*form));
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), sponge(*form));
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), box(*form, TestEntryCount));
}

void EditorTest::keyOnTheOpeningFocusSavesAnEmptyTest_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("lastBox");
    // The question the save asks, answered Так, or none.
    QTest::addColumn<QString>("question");

    const QByteArray oldTest = record(cp1251(QStringLiteral("старий тест"))).repeated(24);
    QTest::newRow("Return, no test yet") << Qt::Key_Return << QByteArray() << QString() << QString();
    QTest::newRow("keypad Enter, over an empty test")
            << Qt::Key_Enter << QByteArray("\r\n").repeated(24) << QString() << QString();
    QTest::newRow("Space, no test yet") << Qt::Key_Space << QByteArray() << QString() << QString();
    // One blank is text: the teacher meant to save it, so it is no empty test; but every card
    // of it would be empty.
    QTest::newRow("Space, a blank over a test with text")
            << Qt::Key_Space << oldTest << QStringLiteral(" ")
            << QStringLiteral("Рядки 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12: заповнено лише половину "
                              "або нічого. Гра покаже порожні картки. Записати так?");
}

void EditorTest::keyOnTheOpeningFocusSavesAnEmptyTest()
{
    QFETCH(Qt::Key, key);
    QFETCH(QByteArray, saved);
    QFETCH(QString, lastBox);
    QFETCH(QString, question);
    QTemporaryDir dir;
    if (!saved.isNull())
        QVERIFY(putFile(testPath(dir), saved));
    auto form = openWindow(dir.path());
    QVERIFY(form);
    setShown(box(*form, TestEntryCount), lastBox);
    Answerer answerer([](QMessageBox &asked) { answer(asked, Answer::ClickYes); });

    QTest::keyClick(form->windowHandle(), key);
    QCoreApplication::processEvents();

    QCOMPARE(answerer.asked, !question.isEmpty());
    QCOMPARE(answerer.text, question);
    QCOMPARE(fileBytes(testPath(dir)),
             QByteArray("\"\"\r\n").repeated(23) + record(cp1251(lastBox)));
    QVERIFY(!command1(*form)->isEnabled());
    QVERIFY(form->reports.isEmpty());
}

void EditorTest::emptySaveOverASavedTestAsksFirst_data()
{
    // The key that saves, or none for a click on the button.
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Space, then Ні") << Qt::Key_Space << Answer::ClickNo << false;
    QTest::newRow("Return, then Escape") << Qt::Key_Return << Answer::Escape << false;
    QTest::newRow("a click, then Enter on the default")
            << Qt::Key_unknown << Answer::Enter << false;
    QTest::newRow("Space, then Так") << Qt::Key_Space << Answer::ClickYes << true;
}

void EditorTest::emptySaveOverASavedTestAsksFirst()
{
    QFETCH(Qt::Key, key);
    QFETCH(Answer, answer);
    QFETCH(bool, saves);
    QTemporaryDir dir;
    QByteArray oldTest = QByteArray("\"\"\r\n").repeated(23) + record(cp1251(QStringLiteral("кінець")));
    QVERIFY(putFile(testPath(dir), oldTest));
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QPushButton *button = command1(*form);

    Answerer answerer([answer](QMessageBox &question) { ::answer(question, answer); });
    if (key != Qt::Key_unknown)
        QTest::keyClick(form->windowHandle(), key);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();

    QVERIFY(answerer.asked);
    QCOMPARE(answerer.text, QStringLiteral("Записати порожній тест замість збереженого?"));
    QCOMPARE(answerer.icon, QMessageBox::Question);
    QCOMPARE(answerer.parent, form.get());
    QCOMPARE(answerer.buttons, (QStringList{QStringLiteral("Ні"), QStringLiteral("Так")}));
    QCOMPARE(answerer.defaultButton, QStringLiteral("Ні"));
    QCOMPARE(answerer.escapeButton, QStringLiteral("Ні"));
    QVERIFY(form->reports.isEmpty());
    for (int n = 1; n <= TestEntryCount; ++n)
        QVERIFY(shown(box(*form, n)).isEmpty());
    if (saves) {
        QCOMPARE(fileBytes(testPath(dir)), QByteArray("\"\"\r\n").repeated(24));
        QVERIFY(!button->isEnabled());
    } else {
        QCOMPARE(fileBytes(testPath(dir)), oldTest);
        QVERIFY(button->isEnabled());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Тест.txt")});
    }
}

void EditorTest::emptyTestQuestionAsksOverASavedTestOnly_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("asks");
    const QByteArray oldTest = record(cp1251(QStringLiteral("старий тест"))).repeated(24);
    QTest::newRow("nothing saved") << QByteArray() << false << false;
    QTest::newRow("an empty test saved") << QByteArray("\"\"\r\n").repeated(24) << false << false;
    QTest::newRow("a test with text saved") << oldTest << false << true;
    QTest::newRow("a typed test over it") << oldTest << true << false;
}

void EditorTest::emptyTestQuestionAsksOverASavedTestOnly()
{
    QFETCH(QByteArray, saved);
    QFETCH(bool, typed);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    if (!saved.isNull())
        QVERIFY(putFile(testPath(dir), saved));
    QStringList entries(TestEntryCount, QString());
    if (typed)
        entries[4] = QStringLiteral("слово");

    QCOMPARE(emptyTestQuestion(dir.path(), entries),
             asks ? QStringLiteral("Записати порожній тест замість збереженого?") : QString());
}

void EditorTest::saveWritesTheTypedTextsInTheFileFormat()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QWindow *window = form->windowHandle();

    box(*form, 1)->setFocus();
    type(window, QStringLiteral("Весна"));
    QTest::keyClick(window, Qt::Key_Return);
    type(window, QStringLiteral("прийшла\u00A0рано"));
    box(*form, 2)->setFocus();
    type(window, QStringLiteral("ґанок, їжак і єнот"));
    // Enter in a one-line box neither breaks the line nor saves.
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(shown(box(*form, 2)), QStringLiteral("ґанок, їжак і єнот"));
    QVERIFY(!QFileInfo::exists(testPath(dir)));
    box(*form, 3)->setFocus();
    type(window, QStringLiteral(" з пробілом"));
    box(*form, 4)->setFocus();
    type(window, QStringLiteral("сигма σ"));
    for (int n = 5; n <= TestEntryCount; ++n)
        setShown(box(*form, n), numbered(n));

    QTest::mouseClick(command1(*form), Qt::LeftButton);

    QByteArray expected = record(cp1251(QStringLiteral("Весна")) + "\r\n"
                                 + cp1251(QStringLiteral("прийшла")) + "\xA0"
                                 + cp1251(QStringLiteral("рано")))
            + record("\xB4\xE0\xED\xEE\xEA, \xBF\xE6\xE0\xEA \xB3 \xBA\xED\xEE\xF2")
            + record(" " + cp1251(QStringLiteral("з пробілом")))
            + record(cp1251(QStringLiteral("сигма ")) + "?");
    QStringList readBack = {QStringLiteral("Весна\r\nприйшла\u00A0рано"),
                            QStringLiteral("ґанок, їжак і єнот"), QStringLiteral(" з пробілом"),
                            QStringLiteral("сигма ?")};
    for (int n = 5; n <= TestEntryCount; ++n) {
        expected += record(cp1251(numbered(n)));
        readBack << numbered(n);
    }
    QCOMPARE(fileBytes(testPath(dir)), expected);
    QCOMPARE(readTestFile(dir.path()), readBack);
    QVERIFY(form->reports.isEmpty());
}

void EditorTest::unfinishedTestAsksFirst_data()
{
    // The boxes left without anything to see; every other box holds its number.
    QTest::addColumn<QList<int>>("blank");
    // What those boxes hold: nothing, or blanks alone.
    QTest::addColumn<QString>("filler");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("saves");
    // The box that has the focus after Ні.
    QTest::addColumn<int>("focused");
    QTest::newRow("row 3 without its ending, Ні")
            << QList<int>{6} << QString() << Answer::ClickNo << QStringLiteral("Рядок 3") << false << 6;
    QTest::newRow("rows 3 and 7, Escape") << QList<int>{5, 14} << QString() << Answer::Escape
                                          << QStringLiteral("Рядки 3, 7") << false << 5;
    QTest::newRow("the last ending, Enter takes the default")
            << QList<int>{24} << QString() << Answer::Enter << QStringLiteral("Рядок 12") << false << 24;
    QTest::newRow("a row of blanks and a line break, Так")
            << QList<int>{1, 2} << QStringLiteral(" \n\u00A0") << Answer::ClickYes
            << QStringLiteral("Рядок 1") << true << 0;
    QList<int> allButOne;
    for (int n = 1; n <= TestEntryCount; ++n)
        if (n != 9)
            allButOne << n;
    QTest::newRow("one box of 24, Так")
            << allButOne << QString() << Answer::ClickYes
            << QStringLiteral("Рядки 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12") << true << 0;
}

void EditorTest::unfinishedTestAsksFirst()
{
    QFETCH(QList<int>, blank);
    QFETCH(QString, filler);
    QFETCH(Answer, answer);
    QFETCH(QString, rows);
    QFETCH(bool, saves);
    QFETCH(int, focused);
    QTemporaryDir dir;
    // Over a saved test, which no empty test would replace unasked either.
    const QByteArray oldTest = record(cp1251(QStringLiteral("старий тест"))).repeated(24);
    QVERIFY(putFile(testPath(dir), oldTest));
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QStringList entries;
    for (int n = 1; n <= TestEntryCount; ++n) {
        QString text = blank.contains(n) ? filler : numbered(n);
        if (n > 1)
            text.remove(QLatin1Char('\n'));
        setShown(box(*form, n), text);
        entries << QString(text).replace(QLatin1String("\n"), QLatin1String("\r\n"));
    }
    Answerer answerer([answer](QMessageBox &question) { ::answer(question, answer); });

    QTest::keyClick(form->windowHandle(), Qt::Key_Space);
    QCoreApplication::processEvents();

    QVERIFY(answerer.asked);
    QCOMPARE(answerer.text, rows + QStringLiteral(": заповнено лише половину або нічого. Гра покаже "
                                                  "порожні картки. Записати так?"));
    QCOMPARE(answerer.icon, QMessageBox::Question);
    QCOMPARE(answerer.parent, form.get());
    QCOMPARE(answerer.buttons, (QStringList{QStringLiteral("Ні"), QStringLiteral("Так")}));
    QCOMPARE(answerer.defaultButton, QStringLiteral("Ні"));
    QCOMPARE(answerer.escapeButton, QStringLiteral("Ні"));
    QVERIFY(form->reports.isEmpty());
    if (saves) {
        QCOMPARE(fileBytes(testPath(dir)), encodeTestFile(entries));
        QVERIFY(!command1(*form)->isEnabled());
        return;
    }
    QCOMPARE(fileBytes(testPath(dir)), oldTest);
    QVERIFY(command1(*form)->isEnabled());
    // The window has the keyboard back from the question, with the focus in that box.
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
    QCOMPARE(QApplication::focusWidget(), box(*form, focused));
    for (int n = 1; n <= TestEntryCount; ++n)
        QCOMPARE(shown(box(*form, n)), blank.contains(n) ? QString() : numbered(n));
}

void EditorTest::saveEmptiesTheFirstBoxAndTheSpongeWipesAll()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QPushButton *button = command1(*form);
    fillBoxes(*form);

    QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(shown(box(*form, 1)).isEmpty());
    for (int n = 2; n <= TestEntryCount; ++n)
        QCOMPARE(shown(box(*form, n)), numbered(n));
    QVERIFY(!button->isEnabled());
    // A screen reader is told, after the focus has gone to the emptied box.
    const auto *told = form->findChild<Announcer *>();
    QVERIFY(told);
    QCOMPARE(QApplication::focusWidget(), box(*form, 1));
    QCOMPARE(told->said(), QStringLiteral("Тест записано: %1. Гра покаже його під час наступного запуску. "
                                          "Кнопка запису більше не діє; курсор у першому полі, воно "
                                          "порожнє.")
                                   .arg(testPath(dir)));
    QVERIFY(told->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<Announcer *>(told))->role(),
             QAccessible::Notification);
    const QByteArray saved = fileBytes(testPath(dir));
    QCOMPARE(readTestFile(dir.path()).first(), numbered(1));

    // The spent button saves nothing more.
    setShown(box(*form, 1), QStringLiteral("новий початок"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(fileBytes(testPath(dir)), saved);

    QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("Image2")), Qt::LeftButton);

    for (int n = 1; n <= TestEntryCount; ++n)
        QVERIFY2(shown(box(*form, n)).isEmpty(), qPrintable(box(*form, n)->objectName()));
    QCOMPARE(told->said(), QStringLiteral("Усі поля стерто. Ctrl+Z поверне текст."));
    QVERIFY(!button->isEnabled());
    QCOMPARE(fileBytes(testPath(dir)), saved);
}

void EditorTest::saveSaysWhereTheTestWent_data()
{
    QTest::addColumn<QString>("subfolders");
    QTest::newRow("program folder") << QString();
    // Two folders of some 200 bytes each: a path far longer than the line.
    const QString longName = QStringLiteral("Тести для третього класу ").repeated(4).trimmed();
    QTest::newRow("path longer than the line") << longName + QLatin1Char('/') + longName;
}

void EditorTest::saveSaysWhereTheTestWent()
{
    QFETCH(QString, subfolders);
    QTemporaryDir dir;
    const QString folder = subfolders.isEmpty() ? dir.path() : dir.filePath(subfolders);
    QVERIFY(QDir().mkpath(folder));
    auto form = openWindow(folder);
    QVERIFY(form);
    QLabel *line = doneLine(*form);
    QVERIFY(line);
    QVERIFY(!line->isVisible());
    fillBoxes(*form);

    QTest::mouseClick(command1(*form), Qt::LeftButton);

    const QString path = testFilePath(folder);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(line->isVisible());
    QVERIFY2(line->text().startsWith(QStringLiteral("Тест записано: ")), qPrintable(line->text()));
    QVERIFY2(line->text().endsWith(QStringLiteral("Тест.txt. Гра покаже його під час наступного "
                                                  "запуску.")),
             qPrintable(line->text()));
    QCOMPARE(line->text().contains(path), subfolders.isEmpty());
    QVERIFY(line->toolTip().contains(path));
    // All of it shows, under the board and clear of the button and the sponge.
    QVERIFY2(line->heightForWidth(line->width()) <= line->height(), qPrintable(line->text()));
    QVERIFY(form->rect().contains(line->geometry()));
    for (const char *name : {"Image1", "Image2", "Command1", "Label2"})
        QVERIFY2(!line->geometry().intersects(
                         form->findChild<QWidget *>(QLatin1String(name))->geometry()),
                 name);
    QVERIFY(command1(*form)->toolTip().contains(QStringLiteral("запустіть редактор знову")));
}

void EditorTest::openPutsTheSavedTestInTheBoxes_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("Ctrl+O") << Way::CtrlO;
    QTest::newRow("dropped on the board") << Way::DropOnBoard;
    QTest::newRow("dropped on a box") << Way::DropOnBox;
    QTest::newRow("dropped on the first box") << Way::DropOnFirstBox;
}

void EditorTest::openPutsTheSavedTestInTheBoxes()
{
    QFETCH(Way, way);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QByteArray test = encodeTestFile(mendableTest());
    // Ctrl+O opens the program's own test; a dropped one may lie anywhere under any name.
    const QString path = way == Way::CtrlO
            ? testPath(dir)
            : QDir(elsewhere.path()).filePath(QStringLiteral("Диктант 3-Б.txt"));
    QVERIFY(putFile(path, test));
    auto form = openWindow(dir.path());
    QVERIFY(form);
    Answerer answerer([](QMessageBox &question) { question.reject(); });

    switch (way) {
    case Way::CtrlO:
        QTest::keyClick(form->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        break;
    case Way::DropOnBoard:
        QVERIFY(dropFile(form.get(), path));
        break;
    case Way::DropOnBox:
        QVERIFY(dropFile(box(*form, 7), path));
        break;
    case Way::DropOnFirstBox:
        QVERIFY(dropFile(qobject_cast<QPlainTextEdit *>(box(*form, 1))->viewport(), path));
        break;
    }
    QCoreApplication::processEvents();

    QVERIFY(!answerer.asked);
    QVERIFY(form->reports.isEmpty());
    QCOMPARE(shown(box(*form, 1)), QStringLiteral("Весна\nприйшла"));
    for (int n = 2; n <= TestEntryCount; ++n)
        QCOMPARE(shown(box(*form, n)), mendableTest().at(n - 1));
    QCOMPARE(QApplication::focusWidget(), box(*form, 1));
    QVERIFY(doneLine(*form)->isVisible());
    QVERIFY2(doneLine(*form)->text().startsWith(QStringLiteral("Тест відкрито: ")),
             qPrintable(doneLine(*form)->text()));
    // A screen reader is told the whole line, path and all.
    QCOMPARE(form->findChild<Announcer *>()->said(), doneLine(*form)->toolTip());
    QCOMPARE(fileBytes(path), test);

    // Saved again unmended, it is the same test byte for byte.
    QTest::mouseClick(command1(*form), Qt::LeftButton);
    QCOMPARE(fileBytes(testPath(dir)), test);
}

void EditorTest::reopenedTestSavesAgain_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("Ctrl+O") << Way::CtrlO;
    QTest::newRow("dropped on the board") << Way::DropOnBoard;
}

void EditorTest::reopenedTestSavesAgain()
{
    QFETCH(Way, way);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QWindow *window = form->windowHandle();
    QPushButton *button = command1(*form);
    for (int n = 1; n <= TestEntryCount; ++n)
        setShown(box(*form, n), QString(mendableTest().at(n - 1)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    const QString spentTip = button->toolTip();
    QVERIFY2(spentTip.contains(QStringLiteral("Ctrl+O")), qPrintable(spentTip));
    const QString path = way == Way::CtrlO
            ? testPath(dir)
            : QDir(elsewhere.path()).filePath(QStringLiteral("Диктант 3-Б.txt"));
    if (way != Way::CtrlO)
        QVERIFY(QFile::copy(testPath(dir), path));
    // The boxes still hold the saved test's endings, so opening asks first.
    Answerer answerer([](QMessageBox &question) { answer(question, Answer::ClickYes); });

    if (way == Way::CtrlO)
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    else
        QVERIFY(dropFile(form.get(), path));
    QCoreApplication::processEvents();

    QVERIFY(answerer.asked);
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
    QCOMPARE(shown(box(*form, 1)), QStringLiteral("Весна\nприйшла"));
    // A new edit: the button works again, back in the Tab order before the first box, without
    // the spent button's tooltip.
    QVERIFY(button->isEnabled());
    QVERIFY(button->toolTip().isEmpty());
    QCOMPARE(QApplication::focusWidget(), box(*form, 1));
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box(*form, 2));
    QTest::keyClick(window, Qt::Key_End);
    type(window, QStringLiteral(" знову"));

    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(window, Qt::Key_Space);

    QVERIFY(form->reports.isEmpty());
    QByteArray expected = record(cp1251(QStringLiteral("Весна")) + "\r\n" + cp1251(QStringLiteral("прийшла")))
            + record(cp1251(QStringLiteral("у ґанок, і їжак є знову")));
    for (int n = 3; n <= TestEntryCount; ++n)
        expected += record(cp1251(numbered(n)));
    QCOMPARE(fileBytes(testPath(dir)), expected);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->toolTip(), spentTip);
    QVERIFY(shown(box(*form, 1)).isEmpty());
}

void EditorTest::openAsksBeforeReplacingTypedText_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("replaces");
    QTest::newRow("Ні") << Answer::ClickNo << false;
    QTest::newRow("Escape") << Answer::Escape << false;
    QTest::newRow("Enter takes the default") << Answer::Enter << false;
    QTest::newRow("Так") << Answer::ClickYes << true;
}

void EditorTest::openAsksBeforeReplacingTypedText()
{
    QFETCH(Answer, answer);
    QFETCH(bool, replaces);
    QTemporaryDir dir;
    QVERIFY(putFile(testPath(dir), encodeTestFile(mendableTest())));
    auto form = openWindow(dir.path());
    QVERIFY(form);
    // One box is enough to be worth keeping.
    setShown(box(*form, 9), QStringLiteral("моє речення"));
    Answerer answerer([answer](QMessageBox &question) { ::answer(question, answer); });

    QTest::keyClick(form->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();

    QVERIFY(answerer.asked);
    QCOMPARE(answerer.text, QStringLiteral("У полях уже є текст. Замінити його тестом із файлу?"));
    QCOMPARE(answerer.icon, QMessageBox::Question);
    QCOMPARE(answerer.parent, form.get());
    QCOMPARE(answerer.buttons, (QStringList{QStringLiteral("Ні"), QStringLiteral("Так")}));
    QCOMPARE(answerer.defaultButton, QStringLiteral("Ні"));
    QCOMPARE(answerer.escapeButton, QStringLiteral("Ні"));
    for (int n = 1; n <= TestEntryCount; ++n) {
        QString expected = n == 9 ? QStringLiteral("моє речення") : QString();
        if (replaces)
            expected = QString(mendableTest().at(n - 1)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QCOMPARE(shown(box(*form, n)), expected);
    }
    QCOMPARE(doneLine(*form)->isVisible(), replaces);
}

void EditorTest::openReportsWhatIsNoTest_data()
{
    QTest::addColumn<Unopenable>("what");
    QTest::addColumn<QString>("reason");
    // The editor's own next step, never the game's.
    QTest::addColumn<QString>("advice");
    QTest::newRow("no saved test") << Unopenable::NoTest << QStringLiteral("Тест не відкрито: ")
                                   << QStringLiteral("виберіть його ще раз (Ctrl+O).");
    QTest::newRow("a folder in the test's place")
            << Unopenable::Folder << QStringLiteral("Тест не відкрито: ")
            << QStringLiteral("Виберіть файл тесту (Ctrl+O).");
    QTest::newRow("a pipe by the test's name")
            << Unopenable::Pipe << QStringLiteral("Тест не відкрито: ")
            << QStringLiteral("Виберіть файл тесту (Ctrl+O).");
    QTest::newRow("a test this user may not read")
            << Unopenable::Unreadable << QStringLiteral("Тест не відкрито: ")
            << QStringLiteral("або виберіть інший файл (Ctrl+O).");
    QTest::newRow("dropped file holding three parts")
            << Unopenable::ThreeParts << QStringLiteral("Тест неповний: ") << QString();
}

void EditorTest::openReportsWhatIsNoTest()
{
    QFETCH(Unopenable, what);
    QFETCH(QString, reason);
    QFETCH(QString, advice);
    QTemporaryDir dir;
    WritableAgain restore{dir.path()};
    std::optional<HeldToPermissions> held;
    const bool dropped = what == Unopenable::ThreeParts;
    const QString path = dropped ? QDir(dir.path()).filePath(QStringLiteral("список.txt")) : testPath(dir);
    switch (what) {
    case Unopenable::NoTest:
        break;
    case Unopenable::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case Unopenable::Pipe:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        break;
    case Unopenable::Unreadable: {
        QVERIFY(putFile(path, encodeTestFile(mendableTest())));
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        held.emplace();
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads where permissions forbid it");
        break;
    }
    case Unopenable::ThreeParts:
        QVERIFY(putFile(path, "\"a\"\r\n\"b\"\r\n\"c\"\r\n"));
        break;
    }
    auto form = openWindow(dir.path());
    QVERIFY(form);
    fillBoxes(*form);
    Answerer answerer([](QMessageBox &question) { question.reject(); });

    if (dropped)
        QVERIFY(dropFile(form.get(), path));
    else
        QTest::keyClick(form->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();

    QVERIFY(!answerer.asked);
    QCOMPARE(form->reports.size(), 1);
    const QString report = form->reports.first();
    QVERIFY2(report.startsWith(reason), qPrintable(report));
    QVERIFY2(report.contains(advice), qPrintable(report));
    QVERIFY2(!report.contains(QStringLiteral("гру")), qPrintable(report));
    QVERIFY(report.contains(QDir::toNativeSeparators(path)));
    for (int n = 1; n <= TestEntryCount; ++n)
        QCOMPARE(shown(box(*form, n)), numbered(n));
    QVERIFY(!doneLine(*form)->isVisible());
}

void EditorTest::draggedTextStillGoesIntoABox()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QMimeData words;
    words.setText(QStringLiteral("слово"));

    QVERIFY(drop(box(*form, 4), words));

    QCOMPARE(shown(box(*form, 4)), QStringLiteral("слово"));
    QVERIFY(form->reports.isEmpty());
}

void EditorTest::failingSaveKeepsEverything_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("reason");
    const QString noPermission = QStringLiteral("у цю папку не можна записувати");
    QTest::newRow("a folder holds the test's name")
            << Obstacle::FolderInTheWay << QStringLiteral("на місці файлу тесту стоїть папка");
    QTest::newRow("old test in a read-only folder")
            << Obstacle::ReadOnlyFolderWithTest << noPermission;
    QTest::newRow("no test yet in a read-only folder") << Obstacle::ReadOnlyFolder << noPermission;
    QTest::newRow("read-only test") << Obstacle::ReadOnlyFile
                                    << QStringLiteral("файл тесту позначено лише для читання");
    QTest::newRow("full disk") << Obstacle::FullDisk
                               << QStringLiteral("не вистачає місця на диску");
    QTest::newRow("sync fails") << Obstacle::FailingSync
                                << QStringLiteral("системі не вдалося записати файл");
}

void EditorTest::failingSaveKeepsEverything()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, reason);
    QTemporaryDir plain;
    SmallFileSystem disk(256);
    if (obstacle == Obstacle::FullDisk && !disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    const QString folder = obstacle == Obstacle::FullDisk ? disk.path() : plain.path();
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Тест.txt")));
    WritableAgain restore{folder};
    std::optional<HeldToPermissions> held;
    const QByteArray oldTest = record(cp1251(QStringLiteral("старий тест"))).repeated(24);
    const bool hasOldTest = obstacle != Obstacle::FolderInTheWay
            && obstacle != Obstacle::ReadOnlyFolder;
    if (hasOldTest)
        QVERIFY(putFile(path, oldTest));
    switch (obstacle) {
    case Obstacle::FolderInTheWay:
        QVERIFY(QDir().mkdir(path));
        break;
    case Obstacle::ReadOnlyFolder:
    case Obstacle::ReadOnlyFolderWithTest:
    case Obstacle::ReadOnlyFile: {
        if (obstacle == Obstacle::ReadOnlyFile)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        held.emplace();
        QFile probe(obstacle == Obstacle::ReadOnlyFile
                            ? path
                            : QDir(folder).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (obstacle != Obstacle::ReadOnlyFile)
                probe.remove();
            QSKIP("this user writes where permissions forbid it");
        }
        break;
    }
    case Obstacle::FullDisk:
        QVERIFY(disk.fill());
        break;
    case Obstacle::FailingSync:
        failSyncWith(EIO);
        break;
    }
    auto form = openWindow(folder);
    QVERIFY(form);
    QPushButton *button = command1(*form);
    fillBoxes(*form);
    setShown(box(*form, 1), QStringLiteral("перший\nрядок"));

    QTest::mouseClick(button, Qt::LeftButton);
    failSyncWith(0);

    QCOMPARE(form->reports.size(), 1);
    QVERIFY2(form->reports.first().contains(path), qPrintable(form->reports.first()));
    QVERIFY2(form->reports.first().contains(reason), qPrintable(form->reports.first()));
    QVERIFY(button->isEnabled());
    QCOMPARE(shown(box(*form, 1)), QStringLiteral("перший\nрядок"));
    for (int n = 2; n <= TestEntryCount; ++n)
        QCOMPARE(shown(box(*form, n)), numbered(n));
    // Nothing but the old test, byte for byte, and whatever filled the disk.
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                              | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("filler"));
    if (obstacle == Obstacle::FolderInTheWay)
        QVERIFY(QFileInfo(path).isDir() && QDir(path).isEmpty());
    else if (hasOldTest)
        QCOMPARE(fileBytes(path), oldTest);
    QCOMPARE(left, obstacle == Obstacle::ReadOnlyFolder ? QStringList()
                                                        : QStringList{QStringLiteral("Тест.txt")});

    // Once the cause is gone, pressing again saves what was kept.
    held.reset();
    switch (obstacle) {
    case Obstacle::FolderInTheWay:
        QVERIFY(QDir().rmdir(path));
        break;
    case Obstacle::ReadOnlyFile:
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        break;
    case Obstacle::FullDisk:
        QVERIFY(disk.empty());
        break;
    default:
        QVERIFY(QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        break;
    }
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(form->reports.size(), 1);
    QVERIFY(!button->isEnabled());
    const QStringList saved = readTestFile(folder);
    QCOMPARE(saved.first(), QStringLiteral("перший\r\nрядок"));
    QCOMPARE(saved.last(), numbered(TestEntryCount));
}

void EditorTest::failingSaveShowsTheErrorOverTheWindow()
{
    QTemporaryDir dir;
    const QString path = testPath(dir);
    QVERIFY(QDir().mkdir(path));
    editor::Form1 form(dir.path());
    form.load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPushButton *button = command1(form);
    fillBoxes(form);
    setShown(box(form, 2), QStringLiteral("кінець"));

    // Runs inside the message box's own event loop, if the save opens one.
    QString boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    QWidget *boxParent = nullptr;
    QTimer::singleShot(0, &form, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box && box->isVisible()) {
                boxText = box->text();
                boxIcon = box->icon();
                boxParent = box->parentWidget();
                box->accept();
            }
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();

    QVERIFY2(boxText.contains(path), qPrintable(boxText));
    QCOMPARE(boxIcon, QMessageBox::Critical);
    QCOMPARE(boxParent, &form);
    QVERIFY(form.isVisible());
    QVERIFY(button->isEnabled());
    QCOMPARE(shown(box(form, 2)), QStringLiteral("кінець"));
}

void EditorTest::controlsSitAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("Text1") << "Text1" << QRect(600, 960, 7400, 550) << "Початок речення 1";
    QTest::newRow("Text2") << "Text2" << QRect(8040, 960, 6800, 550) << "Закінчення речення 1";
    QTest::newRow("Text13") << "Text13" << QRect(600, 4560, 7400, 550) << "Початок речення 7";
    QTest::newRow("Text24") << "Text24" << QRect(8040, 7560, 6800, 550) << "Закінчення речення 12";
    QTest::newRow("Command1") << "Command1" << QRect(2040, 8880, 5655, 555)
                              << "Запис тексту тесту в файл";
    QTest::newRow("Image2") << "Image2" << QRect(11640, 8520, 1575, 1335) << "Стерти всі поля";
    QTest::newRow("Image1") << "Image1" << QRect(0, 0, 15255, 9855) << "";
    // The instruction lines are as large as their text; only their place is designed.
    QTest::newRow("Label1") << "Label1" << QRect(1680, 600, 0, 0) << "";
    QTest::newRow("Label2") << "Label2" << QRect(720, 8400, 0, 0) << "";
}

void EditorTest::controlsSitAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, accessibleName);
    QTemporaryDir dir;
    QuietForm1 form(dir.path());
    form.load();
    const TwipScale scale(form.logicalDpiY());
    QWidget *control = form.findChild<QWidget *>(name);
    QVERIFY(control);

    const QPoint place(scale.toWholePixels(twips.left()), scale.toWholePixels(twips.top()));
    QCOMPARE(control->pos(), place);
    if (twips.isEmpty())
        QCOMPARE(control->size(), control->sizeHint());
    else
        QCOMPARE(control->size(),
                 QSize(scale.toWholePixels(twips.width()), scale.toWholePixels(twips.height())));
    QCOMPARE(control->accessibleName(), accessibleName);
    QCOMPARE(control->parentWidget(), &form);
}

void EditorTest::captionsAreExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Form1") << "Form1" << "Диктант тест ";
    QTest::newRow("Command1") << "Command1" << "Запис тексту тесту в файл";
    QTest::newRow("Label1") << "Label1"
                            << "1. Запиши  в текстові поля початок та закінчення реченнь  з яких "
                               "буде складатись тест";
    QTest::newRow("Label2") << "Label2"
                            << "2. По закінченні  запису тексту, натисни кнопку , після чого "
                               "тест буде сформований";
}

void EditorTest::captionsAreExact()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    QuietForm1 form(dir.path());
    const QWidget *control = name == form.objectName() ? &form : form.findChild<QWidget *>(name);
    QVERIFY(control);

    QCOMPARE(control->isWindow() ? control->windowTitle() : control->property("text").toString(),
             caption);
}

void EditorTest::screenReaderReadsTheWindowAsAWindow()
{
    QTemporaryDir dir;
    QuietForm1 form(dir.path());
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Диктант тест "));
    // The two instruction lines in plain sentences that name the button, read as the window
    // comes up, then how to mend a saved test.
    QCOMPARE(window->text(QAccessible::Description),
             QStringLiteral("1. Запиши в текстові поля початок і закінчення речень, з яких буде "
                            "складатися тест. 2. Після запису тексту натисни кнопку «Запис тексту "
                            "тесту в файл», і тест буде сформовано. Щоб виправити записаний тест, "
                            "натисни Ctrl+O або перетягни файл тесту у вікно."));
    QVERIFY(window->text(QAccessible::Description).contains(command1(form)->text()));
}

void EditorTest::descriptionIsReadOnceAtStart()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    const QString description = window->text(QAccessible::Description);
    QVERIFY(!description.isEmpty());
    // Once the teacher has moved on from the button, the description has been heard; coming
    // back from a message box of its own, the window is not described again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box(*form, 1));
    QCOMPARE(window->text(QAccessible::Description), QString());
    QByteArray saved;
    for (int n = 1; n <= TestEntryCount; ++n)
        saved += record(cp1251(numbered(n)));
    QVERIFY(putFile(testPath(dir), saved));
    setShown(box(*form, 2), QStringLiteral("текст"));
    form->openTest(testPath(dir));
    QMessageBox *question = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (question = form->findChild<QMessageBox *>()) && question->isVisible(); }));
    question->reject();
    QVERIFY(QTest::qWaitFor([&] { return form->isActiveWindow(); }));
    QCOMPARE(window->text(QAccessible::Description), QString());
}

void EditorTest::boxesReadWhole_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("the first box") << 1 << "Ми збираємо.";
    QTest::newRow("a box of one line") << 23 << "Ми збираємо.";
    QTest::newRow("ending in ї") << 24 << "смачні ягоди мої";
    QTest::newRow("one letter") << 2 << "ї";
}

void EditorTest::boxesReadWhole()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    setShown(box(*form, n), text);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box(*form, n));
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name),
             n % 2 ? QStringLiteral("Початок речення %1").arg((n + 1) / 2)
                   : QStringLiteral("Закінчення речення %1").arg(n / 2));
    QAccessibleTextInterface *textInterface = accessible->textInterface();
    QVERIFY(textInterface);
    QCOMPARE(textInterface->characterCount(), text.size());
    QCOMPARE(textInterface->text(0, textInterface->characterCount()), text);
    // Each letter lies in a run of attributes that holds it; the runs, put together as a screen
    // reader puts them, cover the whole text.
    int covered = 0;
    for (int offset = 0; offset < text.size(); ++offset) {
        int start = -1;
        int end = -1;
        textInterface->attributes(offset, &start, &end);
        QVERIFY2(start <= offset && offset < end, qPrintable(QStringLiteral("%1: %2..%3").arg(offset).arg(start).arg(end)));
        QVERIFY(start <= covered);
        covered = std::max(covered, end);
    }
    QCOMPARE(covered, text.size());
    // Tab into the box selects nothing, so that a screen reader reads the name before the text.
    if (n > 1) {
        box(*form, n - 1)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(*form, n));
        QCOMPARE(textInterface->selectionCount(), 0);
        QVERIFY(!qobject_cast<QLineEdit *>(box(*form, n))->hasSelectedText());
    }
}

void EditorTest::controlsLookAsDesigned()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    const TwipScale scale(form->logicalDpiY());
    QCOMPARE(form->size(), QSize(scale.toWholePixels(15240), scale.toWholePixels(10695)));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(255, 255, 255));

    auto *text1 = qobject_cast<QPlainTextEdit *>(box(*form, 1));
    QVERIFY(text1);
    QTest::mouseMove(text1->viewport());
    QCOMPARE(text1->viewport()->cursor().shape(), Qt::UpArrowCursor);
    const QString longText(40000, QChar(u'а'));
    for (int n = 1; n <= TestEntryCount; ++n) {
        QWidget *control = box(*form, n);
        const QByteArray name = control->objectName().toLatin1();
        QVERIFY2(n == 1 || qobject_cast<QLineEdit *>(control), name);
        QVERIFY2(control->cursor().shape() == Qt::UpArrowCursor, name);
        QVERIFY2(control->palette().color(QPalette::Base) == QColor(0, 64, 0), name);
        QVERIFY2(control->palette().color(QPalette::Text) == QColor(255, 255, 255), name);
        const QFont font = control->font();
        QVERIFY2(font.bold() && font.italic() && font.pointSizeF() == 18, name);
        setShown(control, longText);
        QVERIFY2(shown(control) == longText, name);
    }

    QPushButton *button = command1(*form);
    QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(button->palette().color(QPalette::Button), QColor(128, 128, 128));
    QVERIFY(button->font().bold());
    QCOMPARE(button->font().pointSizeF(), 18.0);
}

void EditorTest::buttonShowsItsGreyEnabledAndDisabled()
{
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QPushButton *button = command1(*form);
    // Inside the button's edge and its focus frame.
    const QRect face = button->geometry().adjusted(6, 6, -6, -6);

    const ControlFace enabled = readControlFace(form->grab().toImage(), face);
    QVERIFY2(closeTo(enabled.face, QColor(128, 128, 128), 4), qPrintable(enabled.face.name()));
    QVERIFY2(enabled.darker > 300 && enabled.lighter < 20,
             qPrintable(QStringLiteral("%1 dark, %2 light").arg(enabled.darker).arg(enabled.lighter)));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    // Greyed out: the same face, the caption lighter than it and nowhere dark.
    const ControlFace disabled = readControlFace(form->grab().toImage(), face);
    QVERIFY2(closeTo(disabled.face, QColor(128, 128, 128), 4), qPrintable(disabled.face.name()));
    QVERIFY2(disabled.lighter > 300 && disabled.darker < 20,
             qPrintable(QStringLiteral("%1 dark, %2 light").arg(disabled.darker).arg(disabled.lighter)));
}

void EditorTest::spongeWorksFromTheKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
}

void EditorTest::spongeWorksFromTheKeyboard()
{
    QFETCH(Qt::Key, key);
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QWindow *window = form->windowHandle();
    fillBoxes(*form);

    // A click wipes the boxes but leaves the focus in the box being typed in.
    box(*form, 7)->setFocus();
    QTest::mouseClick(sponge(*form), Qt::LeftButton);
    QVERIFY(shown(box(*form, 7)).isEmpty());
    QCOMPARE(QApplication::focusWidget(), box(*form, 7));

    fillBoxes(*form);
    box(*form, TestEntryCount)->setFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sponge(*form));
    QTest::keyClick(window, key);
    for (int n = 1; n <= TestEntryCount; ++n)
        QVERIFY2(shown(box(*form, n)).isEmpty(), qPrintable(box(*form, n)->objectName()));
    QCOMPARE(QApplication::focusWidget(), sponge(*form));
    QVERIFY(command1(*form)->isEnabled());
    QVERIFY(!QFileInfo::exists(testPath(dir)));

    // Assistive technology sees a button named for what it does, with a press action.
    fillBoxes(*form);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(sponge(*form));
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Стерти всі поля"));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(shown(box(*form, 24)).isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(command1(*form))->text(QAccessible::Name),
             command1(*form)->text());
}

void EditorTest::spongeWipeIsTakenBackByCtrlZ_data()
{
    QTest::addColumn<Wipe>("wipe");
    // What is typed into the focused box after the wipe, which ends the chance; or nothing.
    QTest::addColumn<QString>("typedAfter");
    QTest::newRow("a click while in a box") << Wipe::ClickInBox << QString();
    QTest::newRow("a click while in the first box") << Wipe::ClickInFirstBox << QString();
    QTest::newRow("Space on the sponge") << Wipe::SpaceOnSponge << QString();
    QTest::newRow("a letter typed after the click") << Wipe::ClickInBox << QStringLiteral("ж");
    QTest::newRow("a letter typed in the first box") << Wipe::ClickInFirstBox << QStringLiteral("ж");
}

void EditorTest::spongeWipeIsTakenBackByCtrlZ()
{
    QFETCH(Wipe, wipe);
    QFETCH(QString, typedAfter);
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QWindow *window = form->windowHandle();
    // Every box with its own text and its caret somewhere of its own; the first box with a
    // line break, a no-break space and a selection.
    fillBoxes(*form);
    auto *text1 = qobject_cast<QPlainTextEdit *>(box(*form, 1));
    text1->setPlainText(QStringLiteral("Весна\nприйшла\u00A0рано"));
    QTextCursor selection = text1->textCursor();
    selection.setPosition(2);
    selection.setPosition(9, QTextCursor::KeepAnchor);
    text1->setTextCursor(selection);
    for (int n = 2; n <= TestEntryCount; ++n)
        qobject_cast<QLineEdit *>(box(*form, n))->setCursorPosition(n % 8);
    QStringList before;
    for (int n = 1; n <= TestEntryCount; ++n)
        before << shown(box(*form, n));
    const auto *told = form->findChild<Announcer *>();

    QWidget *typing = wipe == Wipe::ClickInFirstBox ? box(*form, 1) : box(*form, 7);
    if (wipe == Wipe::SpaceOnSponge) {
        sponge(*form)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
    } else {
        typing->setFocus();
        QTest::mouseClick(sponge(*form), Qt::LeftButton);
    }
    for (int n = 1; n <= TestEntryCount; ++n)
        QVERIFY(shown(box(*form, n)).isEmpty());
    QCOMPARE(told->said(), QStringLiteral("Усі поля стерто. Ctrl+Z поверне текст."));
    if (!typedAfter.isEmpty())
        type(window, typedAfter);

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);

    if (!typedAfter.isEmpty()) {
        // The box's own undo takes the letter back, and no Ctrl+Z brings the wiped text back.
        for (int again = 0; again < 2; ++again) {
            for (int n = 1; n <= TestEntryCount; ++n)
                QVERIFY2(shown(box(*form, n)).isEmpty(), qPrintable(box(*form, n)->objectName()));
            QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        }
        return;
    }
    for (int n = 1; n <= TestEntryCount; ++n)
        QCOMPARE(shown(box(*form, n)), before.at(n - 1));
    QCOMPARE(text1->textCursor().anchor(), 2);
    QCOMPARE(text1->textCursor().position(), 9);
    for (int n = 2; n <= TestEntryCount; ++n)
        QCOMPARE(qobject_cast<QLineEdit *>(box(*form, n))->cursorPosition(), n % 8);
    QCOMPARE(QApplication::focusWidget(), wipe == Wipe::SpaceOnSponge ? sponge(*form) : typing);
    QCOMPARE(told->said(), QStringLiteral("Текст у полях повернуто."));
    // It is saved as typed, no-break space and all.
    QTest::mouseClick(command1(*form), Qt::LeftButton);
    QCOMPARE(readTestFile(dir.path()).first(), QStringLiteral("Весна\r\nприйшла\u00A0рано"));
}

void EditorTest::focusFramesStandOut_data()
{
    QTest::addColumn<QString>("name");
    // The control's own fill, or none where only its surroundings count.
    QTest::addColumn<QColor>("fill");
    for (const char *name : {"Text1", "Text2", "Text13", "Text23", "Text24"})
        QTest::newRow(name) << name << QColor(0, 64, 0);
    QTest::newRow("Command1") << "Command1" << QColor(128, 128, 128);
    QTest::newRow("Image2") << "Image2" << QColor();
}

void EditorTest::focusFramesStandOut()
{
    QFETCH(QString, name);
    QFETCH(QColor, fill);
    QTemporaryDir dir;
    auto form = openWindow(dir.path());
    QVERIFY(form);
    QWidget *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    (control == box(*form, 5) ? box(*form, 6) : box(*form, 5))->setFocus();
    const QImage unfocused = form->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    const QImage focused = form->grab().toImage();

    // On each side, from the edge inwards, a run of at least 2 pixels whose contrast is 3:1 or
    // more against the control's fill and against the chalkboard around it.
    const QRect r = control->geometry();
    const QColor board = surroundings(focused, r);
    struct Side
    {
        const char *name;
        QPoint edge;
        QPoint inwards;
        QPoint along;
        int length;
    };
    const QList<Side> sides = {
        {"top", QPoint(r.left(), r.top()), QPoint(0, 1), QPoint(1, 0), r.width()},
        {"bottom", QPoint(r.left(), r.bottom()), QPoint(0, -1), QPoint(1, 0), r.width()},
        {"left", QPoint(r.left(), r.top()), QPoint(1, 0), QPoint(0, 1), r.height()},
        {"right", QPoint(r.right(), r.top()), QPoint(-1, 0), QPoint(0, 1), r.height()},
    };
    for (const Side &side : sides) {
        const QPoint middle = side.edge + side.along * (side.length / 2);
        int run = 0;
        int longest = 0;
        bool changed = false;
        for (int depth = 0; depth < 6; ++depth) {
            const QPoint at = middle + side.inwards * depth;
            const QColor pixel = focused.pixelColor(at);
            changed = changed || pixel != unfocused.pixelColor(at);
            const bool stands = contrast(pixel, board) >= 3 && (!fill.isValid() || contrast(pixel, fill) >= 3);
            run = stands ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        QVERIFY2(longest >= 2, side.name);
        QVERIFY2(changed, side.name);
    }

    // The frame goes with the focus.
    box(*form, 5)->setFocus();
    if (control != box(*form, 5))
        QCOMPARE(form->grab().toImage().pixelColor(r.center().x(), r.top()),
                 unfocused.pixelColor(r.center().x(), r.top()));
}

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"

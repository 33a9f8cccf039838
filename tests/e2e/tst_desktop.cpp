// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptools.h"
#include "fixedrandom.h"
#include "playerstart.h"

#include <form1.h>
#include <testfile.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// The player's window on the sample test, in a fixed deal, running in this process on the test's
// X server.
struct SamplePlayer
{
    QTemporaryDir folder;
    std::unique_ptr<player::Form1> window;

    // Shows it maximised and waits for the deal and the resting colours.
    bool openDealt()
    {
        if (!QFile::copy(QStringLiteral(SAMPLE_TEST_PATH), testFilePath(folder.path())))
            return false;
        window = std::make_unique<player::Form1>(std::make_unique<FixedOrders>(QList<int>{1, 3}));
        if (loadTestFrom(*window, folder.path()))
            return false;
        window->showMaximized();
        return QTest::qWaitForWindowExposed(window.get())
                && QTest::qWaitFor([this] { return window->board().dealt() && !window->timer2().isActive(); },
                                   WindowWait);
    }
};

using Message = QJsonObject;

// A screen reader's ears: a listener on the accessibility bus, run beside the test, that reports
// what it hears one message a line (tests/e2e/atspi_listener.py).
class BusListener
{
public:
    ~BusListener()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    bool start()
    {
        m_process.start(QStringLiteral(ATSPI_LISTENER_PATH), {});
        return waitFor([](const Message &m) { return m.value(QLatin1String("ready")).toBool(); });
    }

    // Waits, for a bounded time, for a message that `match` takes since the last forget().
    bool waitFor(const std::function<bool(const Message &)> &match, int timeout = WindowWait)
    {
        return QTest::qWaitFor([&] { return !find(match).isEmpty(); }, timeout);
    }

    Message find(const std::function<bool(const Message &)> &match)
    {
        read();
        const auto found = std::find_if(m_messages.cbegin(), m_messages.cend(), match);
        return found == m_messages.cend() ? Message() : *found;
    }

    void forget()
    {
        read();
        m_messages.clear();
    }

    void send(const QString &line) { m_process.write((line + QLatin1Char('\n')).toUtf8()); }

    QString heard() const
    {
        QStringList lines;
        for (const Message &m : m_messages)
            lines << QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
        return lines.join(QLatin1Char('\n'));
    }

private:
    void read()
    {
        while (m_process.canReadLine())
            m_messages << QJsonDocument::fromJson(m_process.readLine()).object();
    }

    QProcess m_process;
    QList<Message> m_messages;
};

// An event of the given kind ("focused", "accessible-name", "accessible-description") whose
// source is named `name` and describes itself with `description` in it.
std::function<bool(const Message &)> heardOf(const QString &kind, const QString &name,
                                             const QString &description = QString())
{
    return [=](const Message &m) {
        const QString event = m.value(QLatin1String("event")).toString();
        if (!event.endsWith(kind) || m.value(QLatin1String("name")).toString() != name)
            return false;
        if (kind == QLatin1String("focused") && m.value(QLatin1String("detail1")).toInt() != 1)
            return false;
        return m.value(QLatin1String("description")).toString().contains(description);
    };
}

} // namespace

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editorSavesWhatIsTyped();
    void playerOpensAndDeals();
    void cardsJoinUnderTheRealPointer();
    void accessibilityBusShowsTheBoardAndTheHeldCard();
    void playerWithoutTestReportsAndExits();

private:
    bool copyPrograms(const QString &folder, bool withEditor);

    QTemporaryDir m_folder;
    QTemporaryDir m_elsewhere;
    QStringList m_typed;
};

void DesktopTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(!tool(QStringLiteral("xdotool"), {QStringLiteral("version")}).isEmpty());
    QVERIFY(copyPrograms(m_folder.path(), true));
}

bool DesktopTest::copyPrograms(const QString &folder, bool withEditor)
{
    bool copied = QFile::copy(QStringLiteral(SENTPLAY_PATH), folder + QStringLiteral("/sentplay"));
    if (withEditor)
        copied = copied && QFile::copy(QStringLiteral(SENTEDIT_PATH), folder + QStringLiteral("/sentedit"));
    return copied;
}

void DesktopTest::editorSavesWhatIsTyped()
{
    QProcess editor;
    editor.setWorkingDirectory(m_elsewhere.path()); // the test goes beside the program, not here
    editor.start(m_folder.path() + QStringLiteral("/sentedit"), {});
    const QString window = findWindow(QStringLiteral("^Диктант тест $"));
    QVERIFY(!window.isEmpty());
    QCOMPARE(windowName(window), QStringLiteral("Диктант тест "));
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);

    // The sponge is last in the tab order, just before the button, and shows its focus frame.
    auto at = [&window](int left, int top) { return editorPoint(window, left, top); };
    auto isYellow = [](const QColor &c) { return c.red() > 220 && c.green() > 220 && c.blue() < 60; };
    auto isBlack = [](const QColor &c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; };
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    key(QStringLiteral("shift+Tab"));
    QTest::qWait(500);
    const QImage sponge = screenshot(QStringLiteral("editor-sponge-focus.png"));
    const QPoint spongeTop = at(11640 + 1575 / 2, 8520);
    QVERIFY(isYellow(sponge.pixelColor(spongeTop + QPoint(0, 1))));
    QVERIFY(isBlack(sponge.pixelColor(spongeTop + QPoint(0, 3))));
    key(QStringLiteral("Tab"));

    m_typed = typeTestIntoEditor(window);
    // The box being typed in, Text6, wears the yellow frame.
    const QImage typed = screenshot(QStringLiteral("editor.png"));
    QVERIFY(isYellow(typed.pixelColor(at(8040 + 6800 / 2, 960 + 2 * 600) + QPoint(0, 1))));
    QVERIFY(!isYellow(typed.pixelColor(at(8040 + 6800 / 2, 960 + 3 * 600) + QPoint(0, 1))));

    clickEditorButton(window);
    // The typed test leaves a beginning and nine rows empty: the editor asks first.
    QVERIFY(answerEditorQuestion(window, true));

    const QString path = testFilePath(m_folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), WindowWait);
    QCOMPARE(fileBytes(path), testFileBytes(m_typed));
    QVERIFY(!QFile::exists(testFilePath(m_elsewhere.path())));

    // The spent button works again once the saved test is opened for mending: Ctrl+O (asking
    // first, as the endings are still in their boxes), a word more at the end of the first box,
    // then Shift+Tab back to the button and Space.
    QVERIFY(pressUntilEditorAsks(window, QStringLiteral("ctrl+o")));
    QVERIFY(answerEditorQuestion(window, true));
    key(QStringLiteral("ctrl+End"));
    type(QStringLiteral(" знову"));
    key(QStringLiteral("shift+Tab"));
    key(QStringLiteral("space"));
    QVERIFY(answerEditorQuestion(window, true));
    QStringList mended = m_typed;
    mended[0] += QStringLiteral(" знову");
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(path), testFileBytes(mended), WindowWait);
    m_typed = mended;

    editor.terminate();
    QVERIFY(editor.waitForFinished());
}

void DesktopTest::playerOpensAndDeals()
{
    QVERIFY(QFile::exists(testFilePath(m_folder.path())));
    QProcess player;
    player.setWorkingDirectory(m_elsewhere.path());
    QElapsedTimer clock;
    clock.start();
    player.start(m_folder.path() + QStringLiteral("/sentplay"), {});
    const QString window = findWindow(QStringLiteral("^Старт$"));
    QVERIFY(!window.isEmpty());
    QCOMPARE(windowName(window), QStringLiteral("Старт"));
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);

    // The beginning cards' column, top to bottom: nothing else there is drawn in their blue.
    const QPoint origin = clientOrigin(window);
    const QRect column(origin + QPoint(60, 0), QSize(500, 1000 - origin.y()));
    const QImage first = screenshot(QStringLiteral("player-start.png"));
    if (clock.elapsed() < 1500)
        QCOMPARE(bluePixels(first, column), 0);
    QVERIFY(QTest::qWaitFor([&] { return bluePixels(screenshot(QStringLiteral("player-dealt.png")), column) > 200; },
                            WindowWait));
    QVERIFY(clock.elapsed() > 1500);
    player.terminate();
    QVERIFY(player.waitForFinished());
}

void DesktopTest::cardsJoinUnderTheRealPointer()
{
    // The program itself gives no hint where a card lies, so the player's window runs here, on
    // the same X server, and the real pointer is moved onto its cards.
    SamplePlayer sample;
    QVERIFY(sample.openDealt());
    player::Form1 &window = *sample.window;
    QTest::qWait(300);
    screenshot(QStringLiteral("player-before-join.png"));

    auto centre = [&window](int n) { return window.label(n)->mapToGlobal(window.label(n)->rect().center()); };
    auto onto = [&window, &centre](int n, int m) {
        return centre(n) + (window.label(m)->pos() - window.label(n)->pos());
    };

    const QString sentence = window.label(1)->text() + window.label(2)->text();
    dragOnScreen(centre(1), onto(1, 2));
    QTRY_VERIFY_WITH_TIMEOUT(window.label(2)->isHidden(), WindowWait);
    QCOMPARE(window.label(1)->text(), sentence);
    QCOMPARE(textColour(window.label(1)), QColor(0, 192, 0));
    QCOMPARE(window.label(25)->text(), QStringLiteral("Так 1"));
    QCOMPARE(window.label(26)->text(), QStringLiteral("Ні "));
    QCOMPARE(window.label(27)->text(), QStringLiteral("Оцінка 11"));
    QTest::qWait(300);
    screenshot(QStringLiteral("player-after-join.png"));

    dragOnScreen(centre(3), onto(3, 6));
    QTRY_COMPARE_WITH_TIMEOUT(window.label(26)->text(), QStringLiteral("Ні 1"), WindowWait);
    QCOMPARE(textColour(window.label(6)), QColor(255, 0, 0));
    QVERIFY(window.label(4)->isVisible());
    QCOMPARE(window.label(25)->text(), QStringLiteral("Так 1"));
    QCOMPARE(window.label(27)->text(), QStringLiteral("Оцінка 5"));
    QTRY_COMPARE_WITH_TIMEOUT(textColour(window.label(6)), QColor(128, 0, 128), WindowWait);
}

void DesktopTest::accessibilityBusShowsTheBoardAndTheHeldCard()
{
    BusListener listener;
    QVERIFY2(listener.start(), "the accessibility bus listener did not start");
    SamplePlayer sample;
    QVERIFY(sample.openDealt());
    player::Form1 &window = *sample.window;
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                     QString::number(window.winId())});
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto focusedCard = [&window] {
        for (int n = 1; n <= 24; ++n)
            if (QApplication::focusWidget() == window.label(n))
                return n;
        return 0;
    };
    // A key on the real keyboard, then a bounded wait until the window has taken it.
    auto key = [](const QString &name, const std::function<bool()> &taken) {
        tool(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
        return QTest::qWaitFor(taken, WindowWait);
    };
    auto tabTo = [&](int n) {
        for (int step = 0; step < 24 && focusedCard() != n; ++step) {
            const int was = focusedCard();
            if (!key(QStringLiteral("Tab"), [&] { return focusedCard() != was; }))
                return false;
        }
        return focusedCard() == n;
    };
    auto caption = [&window](int n) { return window.label(n)->text(); };

    // The listener hears a focus change once the window knows it listens.
    bool heard = false;
    for (int attempt = 0; attempt < 5 && !heard; ++attempt) {
        listener.forget();
        const int was = focusedCard();
        QVERIFY(key(QStringLiteral("Tab"), [&] { return focusedCard() != was; }));
        heard = listener.waitFor(heardOf(QStringLiteral("focused"), caption(focusedCard())), 4000);
    }
    QVERIFY2(heard, qPrintable(listener.heard()));

    // The tree, as a screen reader walks it: the cards as they stand on the screen, each a
    // button, then the score; nothing of the pictures and lines.
    QList<int> onScreen;
    for (int first : {1, 2}) {
        QList<int> column;
        for (int n = first; n <= 24; n += 2)
            column << n;
        std::sort(column.begin(), column.end(),
                  [&window](int a, int b) { return window.label(a)->y() < window.label(b)->y(); });
        onScreen += column;
    }
    listener.forget();
    listener.send(QStringLiteral("tree ") + window.accessibleName());
    auto isTree = [](const Message &m) { return m.contains(QLatin1String("tree")); };
    QVERIFY(listener.waitFor(isTree));
    const QJsonArray tree = listener.find(isTree).value(QLatin1String("tree")).toArray();
    QCOMPARE(tree.size(), 25);
    for (int i = 0; i < 24; ++i) {
        const QJsonObject child = tree.at(i).toObject();
        QCOMPARE(child.value(QLatin1String("name")).toString(), caption(onScreen.at(i)));
        QCOMPARE(child.value(QLatin1String("role")).toString(), QStringLiteral("push button"));
    }
    // The score lines as one object that reads the score whole, apart from the cards: the
    // window's status bar.
    const QJsonObject score = tree.at(24).toObject();
    QCOMPARE(score.value(QLatin1String("name")).toString(), QStringLiteral("Рахунок: ще жодної спроби."));
    QCOMPARE(score.value(QLatin1String("role")).toString(), QStringLiteral("status bar"));
    QCOMPARE(score.value(QLatin1String("children")).toInt(), 0);

    // The card picked up is checked, and says so by a change of state; put down, it is not.
    auto heldChange = [&](int n, int detail) {
        return [&, n, detail](const Message &m) {
            return m.value(QLatin1String("event")).toString().endsWith(QLatin1String("checked"))
                    && m.value(QLatin1String("name")).toString() == caption(n)
                    && m.value(QLatin1String("detail1")).toInt() == detail;
        };
    };
    QVERIFY(tabTo(1));
    listener.forget();
    QVERIFY(key(QStringLiteral("space"), [&] { return window.board().pickedCard() == 1; }));
    QVERIFY2(listener.waitFor(heldChange(1, 1)), qPrintable(listener.heard()));
    QTest::qWait(300);
    screenshot(QStringLiteral("player-keyboard-picked.png"));
    // Another beginning takes the hold: one card lets go, the other is checked.
    QVERIFY(tabTo(3));
    listener.forget();
    QVERIFY(key(QStringLiteral("space"), [&] { return window.board().pickedCard() == 3; }));
    QVERIFY2(listener.waitFor(heldChange(1, 0)), qPrintable(listener.heard()));
    QVERIFY2(listener.waitFor(heldChange(3, 1)), qPrintable(listener.heard()));
    listener.forget();
    QVERIFY(key(QStringLiteral("Escape"), [&] { return window.board().pickedCard() == 0; }));
    QVERIFY2(listener.waitFor(heldChange(3, 0)), qPrintable(listener.heard()));
}

void DesktopTest::playerWithoutTestReportsAndExits()
{
    QTemporaryDir folder;
    QVERIFY(copyPrograms(folder.path(), false));
    QProcess player;
    player.setWorkingDirectory(m_folder.path()); // a test lies here, but not beside the program
    player.start(folder.path() + QStringLiteral("/sentplay"), {});
    const QString box = findWindow(QStringLiteral("^Старт$"));
    QVERIFY(!box.isEmpty());
    QTest::qWait(300);
    screenshot(QStringLiteral("player-no-test.png"));
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), box,
                                     QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY(QTest::qWaitFor([&player] { return player.state() == QProcess::NotRunning; }, WindowWait));
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QVERIFY(player.exitCode() != 0);
    const QString error = QString::fromUtf8(player.readAllStandardError());
    QVERIFY2(error.contains(testFilePath(folder.path())), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("не знайдено")), qPrintable(error));
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptools.h"
#include "fixedrandom.h"
#include "playerstart.h"

#include <form1.h>
#include <testfile.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// How long Orca is given to say something: it starts, and hears every event, through D-Bus
// round trips that a busy machine slows down.
constexpr int SpeechWait = 30000;

// Runs the event loop until `done` holds or the time is up. Unlike QTest::qWaitFor it never
// sleeps, so that Orca's many calls into the window of this process are answered at once.
bool waitUntil(const std::function<bool()> &done, int timeout)
{
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeout)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

// Keys pressed so far, for the record.
int keysPressed = 0;

// A key (an xdotool name), or keys one after another between blanks, on the focused window.
void press(const QString &name)
{
    keysPressed += int(name.count(QLatin1Char(' '))) + 1;
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList(QStringLiteral("key")) + name.split(QLatin1Char(' ')));
    waitUntil([&xdotool] { return xdotool.state() == QProcess::NotRunning; }, WindowWait);
}

// The real Orca, run with its speech going to a sink nobody hears (tests/e2e/desktop.sh
// --speech) and its debug log read as it is written: every utterance is logged as
// "SPEECH OUTPUT: '…'" (tests/e2e/orca_speaking.py).
class ScreenReader
{
public:
    ~ScreenReader()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished();
        }
        // Kept beside the screenshots: the whole of what Orca did, for a failure's reader.
        QFile::remove(screenshotPath(QStringLiteral("orca-debug.txt")));
        QFile::copy(m_log, screenshotPath(QStringLiteral("orca-debug.txt")));
    }

    bool start()
    {
        m_log = m_folder.filePath(QStringLiteral("orca-debug.txt"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("uk_UA.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("uk_UA.UTF-8"));
        const QString locales = environment.value(QStringLiteral("ORCA_LOCPATH"));
        if (!locales.isEmpty())
            environment.insert(QStringLiteral("LOCPATH"), locales);
        m_process.setProcessEnvironment(environment);
        // What Orca prints itself (its launcher's refusal among it) is kept for a failure's message.
        m_output = m_folder.filePath(QStringLiteral("orca-output.txt"));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_output);
        // Orca's launcher will not start while another Orca of the same user runs anywhere on
        // the machine, and may end that one: in a namespace of process ids of its own it sees
        // none, and the speech server it starts ends with it.
        const QStringList ownNamespace = {QStringLiteral("--pid"), QStringLiteral("--fork"),
                                          QStringLiteral("--mount-proc"), QStringLiteral("--kill-child=SIGTERM")};
        QProcess probe;
        probe.start(QStringLiteral("unshare"), ownNamespace + QStringList{QStringLiteral("true")});
        if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            m_process.start(QStringLiteral("unshare"), ownNamespace + QStringList{QStringLiteral(ORCA_SPEAKING_PATH), m_log});
        else
            m_process.start(QStringLiteral(ORCA_SPEAKING_PATH), {m_log});
        return m_process.waitForStarted() && waitToHear(QStringLiteral("Зчитувач екрана ввімкнено"));
    }

    // From now on only what Orca says next counts.
    void mark()
    {
        read();
        m_from = m_said.size();
    }

    // Waits, for a bounded time, until Orca has said these words (blanks as in a simplified
    // string) in one utterance since the mark.
    bool waitToHear(const QString &words)
    {
        return waitUntil([&] { return indexOf(words) >= 0; }, SpeechWait);
    }

    // Waits, for a bounded time, until Orca has said each of these in turn, in utterances one
    // after another since the mark.
    bool waitToHearInOrder(const QStringList &words)
    {
        return waitUntil([&] {
            read();
            qsizetype at = m_from;
            for (const QString &each : words) {
                const QString wanted = each.simplified();
                while (at < m_said.size() && !m_said.at(at).contains(wanted))
                    ++at;
                if (at == m_said.size())
                    return false;
                ++at;
            }
            return true;
        }, SpeechWait);
    }

    // The first utterance after Orca's echo of the key pressed since the mark (what it said
    // before the echo was still about the step before), once there is one.
    QString firstHeard(const QString &echo)
    {
        auto first = [&] {
            read();
            for (qsizetype i = m_from; i + 1 < m_said.size(); ++i)
                if (m_said.at(i).chopped(m_said.at(i).endsWith(QLatin1Char('.')) ? 1 : 0) == echo)
                    return m_said.at(i + 1);
            return QString();
        };
        waitUntil([&] { return !first().isEmpty(); }, SpeechWait);
        return first();
    }

    // How many utterances Orca has made so far, whatever the mark.
    qsizetype position()
    {
        read();
        return m_said.size();
    }

    // How often Orca has said these words from `position` on, whatever the mark.
    int timesHeardSince(qsizetype position, const QString &words)
    {
        read();
        int times = 0;
        for (qsizetype i = position; i < m_said.size(); ++i)
            times += int(m_said.at(i).count(words.simplified()));
        return times;
    }

    // The words of every utterance from `position` on.
    int wordsSince(qsizetype position)
    {
        read();
        int words = 0;
        for (qsizetype i = position; i < m_said.size(); ++i)
            words += int(m_said.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        return words;
    }

    // How often Orca has said these words since the mark, once it has said them at all.
    int timesHeard(const QString &words)
    {
        read();
        int times = 0;
        for (int i = m_from; i < m_said.size(); ++i)
            times += m_said.at(i).count(words.simplified());
        return times;
    }

    // The number of utterances since the mark.
    int utterances()
    {
        read();
        return int(m_said.size() - m_from);
    }

    // Everything said since the mark, one utterance a line, for a failure's message; and, once
    // Orca has ended or said nothing at all, how it ended and what it printed.
    QByteArray heard()
    {
        read();
        QByteArray told = "Orca said:\n" + m_said.mid(m_from).join(QLatin1Char('\n')).toUtf8();
        if (m_process.state() == QProcess::NotRunning || m_said.isEmpty()) {
            if (m_process.state() == QProcess::NotRunning)
                told += "\nOrca ended: " + QByteArray(m_process.exitStatus() == QProcess::NormalExit ? "exit code " : "crashed, ")
                        + QByteArray::number(m_process.exitCode());
            QFile output(m_output);
            if (output.open(QIODevice::ReadOnly))
                told += "\nOrca printed:\n" + output.readAll().right(4000);
        }
        return told;
    }

private:
    int indexOf(const QString &words)
    {
        read();
        const QString wanted = words.simplified();
        for (int i = m_from; i < m_said.size(); ++i)
            if (m_said.at(i).contains(wanted))
                return i;
        return -1;
    }

    void read()
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_offset))
            return;
        const QByteArray fresh = file.readAll();
        // Only whole lines: the rest is still being written.
        const qsizetype end = fresh.lastIndexOf('\n');
        if (end < 0)
            return;
        m_offset += end + 1;
        // The quoted words, then the voice's settings: {…} or a list of them.
        static const QRegularExpression Utterance(QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*[\\[{].*$"));
        for (const QString &line : QString::fromUtf8(fresh.left(end)).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch said = Utterance.match(line);
            if (said.hasMatch())
                m_said << said.captured(1).simplified();
        }
    }

    QTemporaryDir m_folder;
    QString m_log;
    QString m_output;
    QProcess m_process;
    qint64 m_offset = 0;
    QStringList m_said;
    qsizetype m_from = 0;
};

// A program of the build, started from its own copy in a folder of its own.
struct Program
{
    QTemporaryDir folder;
    QProcess process;
    QString window;

    ~Program()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished();
    }

    bool start(const QString &built, const QString &title)
    {
        const QString copy = folder.filePath(QFileInfo(built).fileName());
        if (!QFile::copy(built, copy))
            return false;
        // The program finds a screen reader by itself, untold.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
        process.setProcessEnvironment(environment);
        process.start(copy, {});
        window = findWindow(title);
        return !window.isEmpty();
    }

    void activate() const
    {
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    }
};

// A card's caption as the window tells it: without a beginning's trailing dash or a sentence's
// full stop.
QString spoken(const QString &caption)
{
    QString text = caption.simplified();
    while (!text.isEmpty() && QStringLiteral("-.!?…").contains(text.back()))
        text = text.chopped(1).trimmed();
    return text;
}

} // namespace

class OrcaTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readerStartedLaterHearsBothPrograms();
    void wholeEditingIsHeard();
    void wholeGameIsHeard();

private:
    // Presses a key on the focused window and waits until Orca says the words.
    bool keyHeard(const QString &name, const QString &words);

    Program m_editor;
    Program m_player;
    QTemporaryDir m_gameFolder;
    std::unique_ptr<player::Form1> m_game;
    ScreenReader m_orca;
};

bool OrcaTest::keyHeard(const QString &name, const QString &words)
{
    m_orca.mark();
    press(name);
    return m_orca.waitToHear(words);
}

void OrcaTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Every program runs before the screen reader starts, as when a pupil turns Orca on late.
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_TEST_PATH), testFilePath(m_player.folder.path())));
    QVERIFY(m_player.start(QStringLiteral(SENTPLAY_PATH), QStringLiteral("^Старт$")));
    QVERIFY(m_editor.start(QStringLiteral(SENTEDIT_PATH), QStringLiteral("^Диктант тест $")));
    // The game played here runs in this process, so that the test knows where each card lies.
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_TEST_PATH), testFilePath(m_gameFolder.path())));
    m_game = std::make_unique<player::Form1>(std::make_unique<FixedOrders>(QList<int>{1, 3}));
    QVERIFY(!loadTestFrom(*m_game, m_gameFolder.path()));
    m_game->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    QVERIFY(waitUntil([this] { return m_game->board().dealt(); }, WindowWait));

    QVERIFY2(m_orca.start(), m_orca.heard());
}

void OrcaTest::readerStartedLaterHearsBothPrograms()
{
    m_orca.mark();
    m_player.activate();
    QVERIFY2(m_orca.waitToHear(QStringLiteral("Гра «Склади речення» рамка")), m_orca.heard());
    QVERIFY2(keyHeard(QStringLiteral("Tab"), QStringLiteral("звичайна кнопка")), m_orca.heard());
    QVERIFY2(m_orca.waitToHear(QStringLiteral("початок речення")), m_orca.heard());

    // The editor, a window, reads its two instruction lines when it comes up.
    m_orca.mark();
    m_editor.activate();
    QVERIFY2(m_orca.waitToHear(QStringLiteral("Диктант тест рамка")), m_orca.heard());
    QVERIFY2(m_orca.waitToHear(QStringLiteral("1. Запиши в текстові поля початок і закінчення речень, з "
                                              "яких буде складатися тест.")),
             m_orca.heard());
    QVERIFY2(m_orca.waitToHear(QStringLiteral("2. Після запису тексту натисни кнопку «Запис тексту тесту в "
                                              "файл», і тест буде сформовано.")),
             m_orca.heard());
    QVERIFY2(m_orca.waitToHear(QStringLiteral("Запис тексту тесту в файл звичайна кнопка")),
             m_orca.heard());
}

void OrcaTest::wholeEditingIsHeard()
{
    m_editor.activate();
    // The button has the focus; every box is typed into in turn.
    // Each text ends in a letter a cut reading would lose: ї, or a full stop.
    QStringList typed;
    for (int k = 1; k <= 12; ++k)
        typed << QStringLiteral("Сонце %1, мрії мої").arg(k) << QStringLiteral("гріє %1.").arg(k);
    for (int n = 1; n <= TestEntryCount; ++n) {
        const QString name = (n % 2 ? QStringLiteral("Початок речення %1") : QStringLiteral("Закінчення речення %1"))
                                     .arg((n + 1) / 2);
        QVERIFY2(keyHeard(QStringLiteral("Tab"), name + QStringLiteral(" текст")), m_orca.heard());
        type(typed.at(n - 1));
    }

    // A box that holds text reads its name first, then its whole text, once.
    QVERIFY2(keyHeard(QStringLiteral("shift+Tab"), QStringLiteral("Початок речення 12 текст")), m_orca.heard());
    QVERIFY2(m_orca.waitToHearInOrder({QStringLiteral("Початок речення 12 текст"), typed.at(22)}), m_orca.heard());
    QCOMPARE(m_orca.timesHeard(typed.at(22)), 1);
    QCOMPARE(m_orca.timesHeard(QStringLiteral("виділений")), 0);
    // The first box, of many lines, and an ending's, the same.
    for (int n : {24, 1}) {
        m_orca.mark();
        if (n == 24) {
            press(QStringLiteral("Tab"));
        } else {
            for (int step = 0; step < 23; ++step)
                press(QStringLiteral("shift+Tab"));
        }
        const QString name = n == 1 ? QStringLiteral("Початок речення 1 текст") : QStringLiteral("Закінчення речення 12 текст");
        QVERIFY2(m_orca.waitToHearInOrder({name, typed.at(n - 1)}), m_orca.heard());
        QCOMPARE(m_orca.timesHeard(typed.at(n - 1)), 1);
    }
    for (int step = 0; step < 22; ++step)
        press(QStringLiteral("Tab"));

    // Back to the button, past the sponge, and save.
    QVERIFY2(keyHeard(QStringLiteral("Tab"), QStringLiteral("Закінчення речення 12 текст")), m_orca.heard());
    QVERIFY2(keyHeard(QStringLiteral("Tab"), QStringLiteral("Стерти всі поля звичайна кнопка")), m_orca.heard());
    QVERIFY2(keyHeard(QStringLiteral("Tab"), QStringLiteral("Запис тексту тесту в файл звичайна кнопка")),
             m_orca.heard());
    QVERIFY2(keyHeard(QStringLiteral("space"),
                      QStringLiteral("сповіщення Тест записано: %1. Гра покаже його під час наступного "
                                     "запуску. Кнопка запису більше не діє; курсор у першому полі, воно "
                                     "порожнє.")
                              .arg(testFilePath(m_editor.folder.path()))),
             m_orca.heard());
    QVERIFY(waitUntil([this] { return QFile::exists(testFilePath(m_editor.folder.path())); }, WindowWait));
    QCOMPARE(fileBytes(testFilePath(m_editor.folder.path())), testFileBytes(typed));

    // The button is out of the tab order now: the sponge comes before the first box.
    QVERIFY2(keyHeard(QStringLiteral("shift+Tab"), QStringLiteral("Стерти всі поля звичайна кнопка")),
             m_orca.heard());
    QVERIFY2(keyHeard(QStringLiteral("space"), QStringLiteral("сповіщення Усі поля стерто.")), m_orca.heard());
    // The boxes are empty: the second one reads its name and nothing more.
    QVERIFY2(keyHeard(QStringLiteral("Tab"), QStringLiteral("Початок речення 1 текст")), m_orca.heard());
    QVERIFY2(keyHeard(QStringLiteral("Tab"), QStringLiteral("Закінчення речення 1 текст")), m_orca.heard());
    QCOMPARE(m_orca.timesHeard(typed.at(1)), 0);

    // A test that cannot be opened is reported in a message box whose button speaks Ukrainian;
    // once it closes, the window is not described again.
    QFile broken(testFilePath(m_editor.folder.path()));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("\"\"\r\n");
    broken.close();
    QVERIFY2(keyHeard(QStringLiteral("ctrl+o"), QStringLiteral("Гаразд звичайна кнопка")), m_orca.heard());
    QVERIFY2(keyHeard(QStringLiteral("Return"), QStringLiteral("Закінчення речення 1 текст")), m_orca.heard());
    QCOMPARE(m_orca.timesHeard(QStringLiteral("1. Запиши")), 0);
}

void OrcaTest::wholeGameIsHeard()
{
    player::Form1 &window = *m_game;
    m_orca.mark();
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                     QString::number(window.winId())});
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto caption = [&window](int n) { return spoken(window.label(n)->text()); };
    // What Orca says of a card that takes the focus: its whole caption, and its role.
    auto arrival = [&window](int n) { return window.label(n)->text() + QStringLiteral(" звичайна кнопка"); };
    auto focused = [&window] { return window.board().focusedCard(); };
    // Keys pressed and words heard through the game, for the record; and the Tabs that landed
    // on a sentence already joined, which should be none.
    const int keysBefore = keysPressed;
    const qsizetype saidBefore = m_orca.position();
    int tabsOnSentences = 0;
    // Tab or Shift+Tab, whichever is shorter, until card n has the focus, each step waited for
    // in the window; then until Orca, which reads where the focus comes to rest, has said so.
    auto tabTo = [&](int n) {
        if (focused() == n)
            return true;
        const QList<int> order = window.board().walkOrder();
        const qsizetype ahead = (order.indexOf(n) - order.indexOf(focused()) + order.size()) % order.size();
        const QString step = ahead <= order.size() / 2 ? QStringLiteral("Tab") : QStringLiteral("shift+Tab");
        m_orca.mark();
        for (int steps = 0; steps < 24 && focused() != n; ++steps) {
            const int was = focused();
            press(step);
            if (!waitUntil([&] { return focused() != was; }, WindowWait))
                return false;
            tabsOnSentences += window.board().joinedSentence(focused());
        }
        return focused() == n && m_orca.waitToHear(arrival(n));
    };
    // Space on the focused card; Orca's first words then are `first`, and later it says
    // `then`.
    auto spaceHeard = [&](const QString &first, const QString &then) {
        m_orca.mark();
        press(QStringLiteral("space"));
        const QString said = m_orca.firstHeard(QStringLiteral("пробіл"));
        return (said.startsWith(first.simplified())
                || said.startsWith(QStringLiteral("сповіщення ") + first.simplified()))
                && m_orca.waitToHear(then);
    };
    auto heard = [this] { return m_orca.heard(); };
    // Orca reads the window and the card that has the focus before anything is pressed.
    QVERIFY2(m_orca.waitToHear(arrival(focused())), heard());

    // Picked up: the card is named and said to be held.
    QVERIFY(tabTo(1));
    QVERIFY2(keyHeard(QStringLiteral("space"), QStringLiteral("сповіщення %1: картку піднято").arg(caption(1))),
             heard());
    // Another beginning takes the hold, and that is said.
    QVERIFY(tabTo(3));
    QVERIFY2(keyHeard(QStringLiteral("space"),
                      QStringLiteral("сповіщення %1: картку піднято, попередню покладено").arg(caption(3))),
             heard());
    QCOMPARE(window.board().pickedCard(), 3);

    // A wrong pair: the card comes back where it was picked up; the first words are what
    // happened and the score, then the card.
    const QPoint three = window.label(3)->pos();
    QVERIFY(tabTo(6));
    QVERIFY2(spaceHeard(QStringLiteral("неправильна пара. Так 0, Ні 1, Оцінка 0."), arrival(3)), heard());
    QCOMPARE(focused(), 3);
    QCOMPARE(window.label(3)->pos(), three);

    // Escape puts the held card down.
    QVERIFY(tabTo(5));
    QVERIFY2(keyHeard(QStringLiteral("space"), QStringLiteral("%1: картку піднято").arg(caption(5))), heard());
    QVERIFY2(keyHeard(QStringLiteral("Escape"), QStringLiteral("сповіщення %1: картку покладено").arg(caption(5))),
             heard());
    QCOMPARE(window.board().pickedCard(), 0);

    // A card held, each card it may go on says so after its own words.
    QVERIFY(tabTo(1));
    QVERIFY2(keyHeard(QStringLiteral("space"), QStringLiteral("картку піднято")), heard());
    QVERIFY(tabTo(2));
    QVERIFY2(m_orca.waitToHearInOrder({arrival(2), QStringLiteral("покласти сюди")}), heard());
    // A beginning dropped on its ending: the first words are the join, the score and the pairs
    // left; the focus goes on to the next card still open, which is said after them.
    const QString first = spoken(window.label(1)->text() + window.label(2)->text());
    const int next = [&] {
        const QList<int> order = window.board().walkOrder();
        return order.value((order.indexOf(2) + 1) % order.size());
    }();
    QVERIFY2(spaceHeard(QStringLiteral("речення складено. Так 1, Ні 1, Оцінка 5. Залишилося 11 пар."),
                        window.label(next)->text()),
             heard());
    QCOMPARE(focused(), next);
    QVERIFY(!window.board().walkOrder().contains(1));
    // A joined sentence stays where it is; a screen reader still finds it.
    m_orca.mark();
    window.pressCard(1);
    QVERIFY2(m_orca.waitToHearInOrder({arrival(1), QStringLiteral("речення вже складене, його не можна підняти")}),
             heard());
    QCOMPARE(spoken(window.label(1)->text()), first);
    QCOMPARE(window.board().pickedCard(), 0);

    // An ending dropped on its beginning: the join is said first, then where the focus goes on.
    QVERIFY(tabTo(4));
    QVERIFY2(keyHeard(QStringLiteral("space"), QStringLiteral("%1: картку піднято").arg(caption(4))), heard());
    QVERIFY(tabTo(3));
    QVERIFY2(spaceHeard(QStringLiteral("речення складено. Так 2, Ні 1, Оцінка 7. Залишилося 10 пар."),
                        QStringLiteral("звичайна кнопка")),
             heard());

    // The rest, from either side in turn; the twelfth join ends the game with its mark.
    const QStringList left = {QString(), QString(), QString(), QStringLiteral("Залишилося 9 пар."),
                              QStringLiteral("Залишилося 8 пар."), QStringLiteral("Залишилося 7 пар."),
                              QStringLiteral("Залишилося 6 пар."), QStringLiteral("Залишилося 5 пар."),
                              QStringLiteral("Залишилося 4 пари."), QStringLiteral("Залишилося 3 пари."),
                              QStringLiteral("Залишилося 2 пари."), QStringLiteral("Залишилася 1 пара.")};
    for (int k = 3; k <= 12; ++k) {
        const int picked = k % 2 ? 2 * k - 1 : 2 * k;
        const int target = k % 2 ? 2 * k : 2 * k - 1;
        QVERIFY(tabTo(picked));
        QVERIFY2(keyHeard(QStringLiteral("space"), QStringLiteral("картку піднято")), heard());
        QVERIFY(tabTo(target));
        const QString score = QStringLiteral("Так %1, Ні 1, Оцінка %2.").arg(k).arg(11 * k / (k + 1));
        const QString told = k < 12 ? QStringLiteral("речення складено. ") + score + QLatin1Char(' ') + left.at(k)
                                    : QStringLiteral("речення складено. Усі речення складено, гру "
                                                     "закінчено. ")
                                              + score;
        QVERIFY2(spaceHeard(told, k < 12 ? QStringLiteral("звичайна кнопка") : told), heard());
    }
    QCOMPARE(window.label(27)->text(), QStringLiteral("Оцінка 10"));
    QCOMPARE(tabsOnSentences, 0);
    qInfo("A whole game by Tab and Space: %d keys, %d words heard", keysPressed - keysBefore,
          m_orca.wordsSince(saidBefore));

    // Orca's command for the status bar (Insert with the keypad's Enter, twice) reads the score.
    m_orca.mark();
    press(QStringLiteral("Insert+KP_Enter Insert+KP_Enter"));
    QVERIFY2(m_orca.waitToHear(QStringLiteral("Рахунок: Так 12, Ні 1, Оцінка 10.")), heard());
    // Where am I (the keypad's Enter) names the card's key in Ukrainian.
    m_orca.mark();
    press(QStringLiteral("KP_Enter"));
    QVERIFY2(m_orca.waitToHear(QStringLiteral("Пропуск")), heard());
    // Nothing the programs said all along named a key or a button in English.
    QCOMPARE(m_orca.timesHeardSince(0, QStringLiteral("Space")), 0);
    QCOMPARE(m_orca.timesHeardSince(0, QStringLiteral("OK")), 0);

    // Orca's review of the screen, from its top line down (Insert with the keypad's 7, then the
    // keypad's 9, in Orca's desktop layout), reads the score whole, never its lines run into a
    // card's caption.
    const QString score = QStringLiteral("Рахунок: Так 12, Ні 1, Оцінка 10.");
    // A step on takes the last notification away.
    QVERIFY(tabTo(window.board().screenOrder().value(1)));
    m_orca.mark();
    for (const char *step : {"Insert+KP_Home", "KP_Prior", "KP_Prior", "KP_Prior", "KP_Prior", "KP_Prior",
                             "KP_Prior", "KP_Prior", "KP_Prior", "KP_Prior", "KP_Prior", "KP_Prior", "KP_Prior"}) {
        if (m_orca.timesHeard(score) > 0)
            break;
        const int before = m_orca.utterances();
        press(QLatin1String(step));
        QVERIFY2(waitUntil([&] { return m_orca.utterances() > before; }, SpeechWait), heard());
    }
    QVERIFY2(m_orca.timesHeard(score) == 1, heard());
    QCOMPARE(m_orca.timesHeard(QStringLiteral("Так 12")), 1);
}

QTEST_MAIN(OrcaTest)
#include "tst_orca.moc"

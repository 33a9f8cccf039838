#include "desktoptools.h"
#include "fixedrandom.h"

#include <form1.h>
#include <testfile.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drags with the real pointer from one screen point to another in a few steps.
void dragOnScreen(QPoint from, QPoint to)
{
    QStringList arguments = {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                             QString::number(from.x()), QString::number(from.y()),
                             QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = from + (to - from) * step / 5;
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(at.x())
                  << QString::number(at.y()) << QStringLiteral("sleep") << QStringLiteral("0.05");
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    tool(QStringLiteral("xdotool"), arguments);
}

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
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

    m_typed = typeTestIntoEditor(window, QStringLiteral("editor.png"));

    const QString path = testFilePath(m_folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), WindowWait);
    QCOMPARE(fileBytes(path), testFileBytes(m_typed));
    QVERIFY(!QFile::exists(testFilePath(m_elsewhere.path())));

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
    QTemporaryDir folder;
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_TEST_PATH), testFilePath(folder.path())));
    player::Form1 window(folder.path(), std::make_unique<FixedOrders>(QList<int>{1, 3}));
    window.load();
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitFor([&] { return window.board().dealt() && !window.timer2().isActive(); }, WindowWait));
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

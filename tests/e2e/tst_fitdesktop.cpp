// SPDX-License-Identifier: GPL-3.0-or-later
// The two real programs on a real desktop of the size and scale factor the test is run with
// (SENT_SCREEN, QT_SCALE_FACTOR), with a taskbar of SENT_PANEL pixels reserving the bottom of the
// screen and title bars of SENT_TITLE_POINTS points: every control on the screen, the rows of the
// deal between the lines, a save and a whole game by the pointer alone.

#include "desktoptools.h"

#include <testfile.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What a screen reader finds in the window of that name: its children as it walks them, each
// with its name and place on the screen, and the window's own place.
struct Seen
{
    QString name;
    QRect place;
};

// Qt's accessibility bridge gives places in its own pixels, the screen's divided by the scale
// factor it was started with; this test, started with the same factor, takes them back to the
// screen's pixels, in which the window system, the screenshot and the pointer count.
QRect extentsOf(const QJsonObject &object)
{
    const QJsonObject box = object.value(QLatin1String("extents")).toObject();
    const qreal k = qApp->devicePixelRatio();
    const qreal x = box.value(QLatin1String("x")).toInt();
    const qreal y = box.value(QLatin1String("y")).toInt();
    const qreal width = box.value(QLatin1String("width")).toInt();
    const qreal height = box.value(QLatin1String("height")).toInt();
    return QRect(QPoint(qRound(x * k), qRound(y * k)),
                 QPoint(qRound((x + width) * k) - 1, qRound((y + height) * k) - 1));
}

bool accessibleTree(const QString &windowName, QList<Seen> *children, QRect *window)
{
    QProcess listener;
    listener.start(QStringLiteral(ATSPI_LISTENER_PATH), {});
    QByteArray heard;
    auto lineWith = [&](const char *key) {
        QJsonObject found;
        // What was found tells whether it came in time.
        (void)QTest::qWaitFor(
                [&] {
                    heard += listener.readAllStandardOutput();
                    for (const QByteArray &line : heard.split('\n')) {
                        const QJsonObject object = QJsonDocument::fromJson(line).object();
                        if (object.contains(QLatin1String(key)))
                            found = object;
                    }
                    return !found.isEmpty();
                },
                WindowWait);
        return found;
    };
    bool answered = false;
    if (!lineWith("ready").isEmpty()) {
        listener.write(("tree " + windowName + '\n').toUtf8());
        const QJsonObject reply = lineWith("tree");
        if (reply.value(QLatin1String("tree")).isArray()) {
            answered = true;
            children->clear();
            for (const QJsonValue &child : reply.value(QLatin1String("tree")).toArray())
                children->append({child.toObject().value(QLatin1String("name")).toString(),
                                  extentsOf(child.toObject())});
            *window = extentsOf(reply);
        }
    }
    listener.closeWriteChannel();
    if (!listener.waitForFinished(5000))
        listener.kill();
    listener.waitForFinished();
    return answered;
}

// A screenshot's name, with the screen it was taken on and the title bars' size where it is set,
// as the runs on each screen keep theirs (two runs share the laptop's screen).
QString shotName(const char *what)
{
    QString name = QStringLiteral("%1-%2")
            .arg(QLatin1String(what), qEnvironmentVariable("SENT_SCREEN", QStringLiteral("1920x1080")));
    const QString titlePoints = qEnvironmentVariable("SENT_TITLE_POINTS");
    if (!titlePoints.isEmpty())
        name += QStringLiteral("-title") + titlePoints;
    return name + QStringLiteral(".png");
}

} // namespace

class FitDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editorShowsEveryControlAndSavesByPointer();
    void playerShowsEveryCardAndPlaysByPointer();

private:
    QSize m_screen;
    QRect m_workArea;
    std::unique_ptr<QWindow> m_panel;
    QTemporaryDir m_editorFolder;
    QTemporaryDir m_playerFolder;
};

void FitDesktopTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QStringList size = qEnvironmentVariable("SENT_SCREEN", QStringLiteral("1920x1080")).split(QLatin1Char('x'));
    m_screen = QSize(size.value(0).toInt(), size.value(1).toInt());
    const QRect root = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(QSize(qRound(root.width() * qApp->devicePixelRatio()), qRound(root.height() * qApp->devicePixelRatio())),
             m_screen);

    const int panel = qEnvironmentVariableIntValue("SENT_PANEL");
    if (panel > 0) {
        m_panel = showTaskbar(panel);
        QVERIFY(m_panel);
    }
    m_workArea = workArea();
    QCOMPARE(m_workArea, QRect(QPoint(0, 0), m_screen - QSize(0, panel)));

    for (const QTemporaryDir *folder : {&m_editorFolder, &m_playerFolder})
        QVERIFY(folder->isValid());
    QVERIFY(QFile::copy(QStringLiteral(SENTEDIT_PATH), m_editorFolder.filePath(QStringLiteral("sentedit"))));
    QVERIFY(QFile::copy(QStringLiteral(SENTPLAY_PATH), m_playerFolder.filePath(QStringLiteral("sentplay"))));
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_TEST_PATH), testFilePath(m_playerFolder.path())));
}

void FitDesktopTest::editorShowsEveryControlAndSavesByPointer()
{
    QProcess editor;
    editor.start(m_editorFolder.filePath(QStringLiteral("sentedit")), {});
    const QString window = findWindow(QStringLiteral("^Диктант тест $"));
    QVERIFY(!window.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);
    QTest::qWait(500);
    const QRect client = clientArea(window);
    QVERIFY2(m_workArea.contains(client), qPrintable(QStringLiteral("%1 x %2").arg(client.width()).arg(client.height())));

    // Every box, the button, the sponge and both instruction lines, on the screen and inside the
    // window, where a pupil's or a teacher's eyes and a magnifier find them.
    QList<Seen> children;
    QRect shown;
    QVERIFY(accessibleTree(QStringLiteral("Диктант тест "), &children, &shown));
    QHash<QString, QRect> places;
    for (const Seen &child : children)
        places.insert(child.name, child.place);
    QStringList expected = {QStringLiteral("Запис тексту тесту в файл"), QStringLiteral("Стерти всі поля")};
    for (int row = 1; row <= 12; ++row)
        expected << QStringLiteral("Початок речення %1").arg(row) << QStringLiteral("Закінчення речення %1").arg(row);
    expected << QStringLiteral("1. Запиши  в текстові поля початок та закінчення реченнь  з яких буде складатись тест")
             << QStringLiteral("2. По закінченні  запису тексту, натисни кнопку , після чого тест буде сформований");
    for (const QString &name : expected) {
        QVERIFY2(places.contains(name), qPrintable(name));
        const QRect place = places.value(name);
        QVERIFY2(!place.isEmpty() && client.contains(place) && m_workArea.contains(place), qPrintable(name));
    }
    // The boxes as large as the board makes them: their height a twentieth of the window's.
    const QRect firstBox = places.value(QStringLiteral("Початок речення 1"));
    QVERIFY2(std::abs(firstBox.height() - client.height() * 550.0 / 10695) <= 3,
             qPrintable(QStringLiteral("%1 in %2").arg(firstBox.height()).arg(client.height())));

    // And in the screenshot: green boxes, the grey button, the yellow sponge where the tree says.
    const QImage screen = screenshot(shotName("fit-editor"));
    QCOMPARE(screen.size(), m_screen);
    auto darkGreen = [](const QColor &c) { return c.red() < 20 && c.green() > 50 && c.green() < 80 && c.blue() < 20; };
    // The button's grey face, flat or shaded as the style draws it.
    auto grey = [](const QColor &c) {
        const int high = std::max({c.red(), c.green(), c.blue()});
        const int low = std::min({c.red(), c.green(), c.blue()});
        return high - low < 40 && low > 90 && high < 190;
    };
    auto yellow = [](const QColor &c) { return c.red() > 200 && c.green() > 170 && c.blue() < 90; };
    for (int row = 1; row <= 12; ++row) {
        const QRect box = places.value(QStringLiteral("Закінчення речення %1").arg(row));
        QVERIFY(pixelsLike(screen, box, darkGreen) > box.width() * box.height() / 2);
    }
    const QRect button = places.value(QStringLiteral("Запис тексту тесту в файл"));
    QVERIFY(pixelsLike(screen, button, grey) > button.width() * button.height() / 3);
    const QRect sponge = places.value(QStringLiteral("Стерти всі поля"));
    QVERIFY(pixelsLike(screen, sponge, yellow) > sponge.width() * sponge.height() / 5);

    // A save by the pointer alone: into two boxes, then on the button.
    click(places.value(QStringLiteral("Початок речення 1")).center());
    type(QStringLiteral("Ґава сіла"));
    click(places.value(QStringLiteral("Закінчення речення 1")).center());
    type(QStringLiteral("на тин."));
    QTest::qWait(300);
    click(button.center());
    // Eleven rows are empty: the editor asks first.
    QVERIFY(answerEditorQuestion(window, true));
    const QString path = testFilePath(m_editorFolder.path());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), WindowWait);
    QStringList entries(24, QString());
    entries[0] = QStringLiteral("Ґава сіла");
    entries[1] = QStringLiteral("на тин.");
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(path), testFileBytes(entries), WindowWait);

    editor.terminate();
    QVERIFY(editor.waitForFinished());
}

void FitDesktopTest::playerShowsEveryCardAndPlaysByPointer()
{
    const QStringList entries = readTestFile(m_playerFolder.path());
    QProcess player;
    player.start(m_playerFolder.filePath(QStringLiteral("sentplay")), {});
    const QString window = findWindow(QStringLiteral("^Старт$"));
    QVERIFY(!window.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);
    const QRect client = clientArea(window);
    QVERIFY(m_workArea.contains(client));

    // Dealt: 24 cards, then the score, read whole.
    const QString name = QStringLiteral("Гра «Склади речення»");
    QList<Seen> children;
    QRect shown;
    QVERIFY(QTest::qWaitFor([&] { return accessibleTree(name, &children, &shown) && children.size() == 25; },
                            WindowWait));
    QTest::qWait(300);
    QHash<QString, QRect> places;
    for (const Seen &child : children) {
        QVERIFY2(!child.place.isEmpty() && client.contains(child.place) && m_workArea.contains(child.place),
                 qPrintable(child.name));
        places.insert(child.name, child.place);
    }
    QCOMPARE(children.at(24).name, QStringLiteral("Рахунок: ще жодної спроби."));
    // A title bar as tall as asked for, and the rows between the two lines all the same, clear of
    // the chalkboard and the score.
    const int titlePoints = qEnvironmentVariableIntValue("SENT_TITLE_POINTS");
    if (titlePoints > 0)
        QVERIFY2(client.top() - m_workArea.top() > 50,
                 qPrintable(QStringLiteral("a title bar %1 px tall").arg(client.top() - m_workArea.top())));
    const QRect upperLine = playerRect(window, 840, 105, 14040, 30);
    const QRect lowerLine = playerRect(window, 840, 6585, 14040, 30);
    const QRect chalkboard = playerRect(window, 120, 7680, 2895, 1815);
    for (int i = 0; i < 24; ++i) {
        const QRect card = children.at(i).place;
        QVERIFY2(card.top() > upperLine.bottom() && card.bottom() < lowerLine.top(),
                 qPrintable(QStringLiteral("%1: %2..%3 between %4 and %5")
                                    .arg(children.at(i).name)
                                    .arg(card.top())
                                    .arg(card.bottom())
                                    .arg(upperLine.bottom())
                                    .arg(lowerLine.top())));
        QVERIFY2(!card.intersects(chalkboard) && !card.intersects(children.at(24).place),
                 qPrintable(children.at(i).name));
    }

    // In the screenshot: each beginning in blue, each ending in violet, where the tree says.
    const QImage dealt = screenshot(shotName("fit-player-dealt"));
    auto violet = [](const QColor &c) { return c.red() > 100 && c.blue() > 100 && c.green() < 40; };
    for (int k = 1; k <= 12; ++k) {
        const QString beginning = entries[2 * k - 2] + QStringLiteral(" - ");
        const QString ending = entries[2 * k - 1];
        QVERIFY2(places.contains(beginning) && places.contains(ending), qPrintable(beginning + ending));
        QVERIFY2(bluePixels(dealt, places.value(beginning)) > 20, qPrintable(beginning));
        QVERIFY2(pixelsLike(dealt, places.value(ending), violet) > 20, qPrintable(ending));
    }
    // The score on the chalkboard: green around its lines.
    const QRect joins = children.at(24).place;
    auto boardGreen = [](const QColor &c) { return c.green() > c.red() + 10 && c.green() > c.blue() && c.red() < 90; };
    QVERIFY(pixelsLike(dealt, joins.adjusted(-joins.width(), 0, joins.width(), 0), boardGreen) > joins.height());

    // The whole test by the pointer: each beginning dropped with its corner on its ending's.
    for (int k = 1; k <= 12; ++k) {
        const QRect beginning = places.value(entries[2 * k - 2] + QStringLiteral(" - "));
        const QRect ending = places.value(entries[2 * k - 1]);
        dragOnScreen(beginning.center(), beginning.center() + (ending.topLeft() - beginning.topLeft()));
    }
    QVERIFY(QTest::qWaitFor(
            [&] {
                // The twelve sentences, the score, and the notification that told the last join.
                return accessibleTree(name, &children, &shown) && children.size() == 14
                        && children.at(12).name == QStringLiteral("Рахунок: Так 12, Ні 0, Оцінка 11.");
            },
            WindowWait));
    QStringList sentences;
    for (int i = 0; i < 12; ++i)
        sentences << children.at(i).name;
    for (int k = 1; k <= 12; ++k) {
        const QString sentence = entries[2 * k - 2] + QStringLiteral(" - ") + entries[2 * k - 1];
        QVERIFY2(sentences.contains(sentence), qPrintable(sentence));
    }
    for (const Seen &child : children)
        QVERIFY2(m_workArea.contains(child.place), qPrintable(child.name));
    screenshot(shotName("fit-player-all-joined"));

    player.terminate();
    QVERIFY(player.waitForFinished());
}

QTEST_MAIN(FitDesktopTest)
#include "tst_fitdesktop.moc"

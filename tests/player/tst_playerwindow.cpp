// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse events go through the window system, so that Qt routes them to the card under the
// pointer and keeps the implicit grab, as with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "fixedrandom.h"
#include "playerstart.h"
#include "testhelpers.h"

#include <announcer.h>
#include <form1.h>
#include <pictures.h>
#include <qttexts.h>
#include <testfile.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int DealWait = 5000;
// The tick of a test that checks nothing between a drop and the next tick (a red card, say), so
// that it need not wait two seconds for the deal.
constexpr int QuickTick = 100;

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Counts the times a widget is shown: a notification is spoken each time it shows.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QObject *watched) { watched->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        shown += event->type() == QEvent::Show;
        return false;
    }
};

// A folder holding a test, and a player window on it.
struct Player
{
    explicit Player(const QStringList &entries = sentences(), QList<int> orders = {1, 3})
    {
        writeTestFile(dir.path(), entries);
        window = std::make_unique<player::Form1>(std::make_unique<FixedOrders>(orders));
        loadTestFrom(*window, dir.path());
        window->show();
    }

    // Ticks every QuickTick ms instead of every two seconds, the deal coming as soon.
    void tickQuickly() const { window->setTickInterval(QuickTick); }

    QLabel *label(int n) const { return window->label(n); }
    QPoint centre(int n) const { return label(n)->geometry().center(); }

    // Waits for the first tick of both timers: the deal, then the resting colours.
    bool waitForDeal() const
    {
        return QTest::qWaitFor([this] { return window->board().dealt() && !window->timer2().isActive(); },
                               DealWait);
    }

    // Presses card n with the left button and drags it in a few steps by `offset` pixels.
    void drag(int n, QPoint offset, bool release = true) const
    {
        const QPoint from = centre(n);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window.get(), from + offset * step / 4);
        if (release)
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + offset);
    }

    // Drags card n so that its corner lands on card m's corner.
    void dragOnto(int n, int m) const { drag(n, label(m)->pos() - label(n)->pos()); }

    bool activate() const
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // A key as the keyboard sends it: to whatever has the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    // The number of the card that has the focus, or 0.
    int focusedCard() const
    {
        for (int n = 1; n <= 24; ++n)
            if (QApplication::focusWidget() == label(n))
                return n;
        return 0;
    }

    // Presses Tab until card n has the focus; false if the walk never meets it. Counts the Tabs
    // that land on a sentence already joined.
    bool tabTo(int n)
    {
        for (int step = 0; step < 24 && focusedCard() != n; ++step) {
            key(Qt::Key_Tab);
            tabsOnSentences += window->board().joinedSentence(focusedCard());
        }
        return focusedCard() == n;
    }

    // The visible cards as they stand: the left column top to bottom, then the right one.
    QList<int> cardsOnScreen() const
    {
        QList<int> order;
        for (int first : {1, 2}) {
            QList<int> column;
            for (int n = first; n <= 24; n += 2)
                if (label(n)->isVisible())
                    column << n;
            std::sort(column.begin(), column.end(), [this](int a, int b) {
                return label(a)->y() != label(b)->y() ? label(a)->y() < label(b)->y()
                                                      : label(a)->x() < label(b)->x();
            });
            order += column;
        }
        return order;
    }

    QTemporaryDir dir;
    std::unique_ptr<player::Form1> window;
    int tabsOnSentences = 0;
};

} // namespace

class PlayerWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithHiddenCards();
    void showsCaptionsAsPlainText();
    void startsOnlyOnATest_data();
    void startsOnlyOnATest();
    void fontsHaveUkrainianLetters();
    void controlsSitInTheirPlaces();
    void endingCardsLieOverBeginnings();
    void dealsOnceAfterTwoSeconds();
    void ticksAsOftenAsSet();
    void playsAWholeTest();
    void wrongDropTurnsRedUntilTheTick();
    void rightButtonReleaseRunsTheDrop();
    void focusIsAKeyboardMatter();
    void tabAndTheAccessibilityTreeFollowTheScreen();
    void playsAWholeTestFromTheKeyboard();
    void touchDragJoins();
    void fingerMayMissTheRow_data();
    void fingerMayMissTheRow();
    void screenReaderIsToldOfJoinsAndMistakes();
    void spokenWordsAreUkrainian();
};

void PlayerWindowTest::startsWithHiddenCards()
{
    QStringList entries = sentences();
    entries[0] = QString();
    entries[1] = QString();
    Player player(entries);
    QCOMPARE(player.window->windowTitle(), QStringLiteral("Старт"));
    for (int n = 1; n <= 24; ++n)
        QVERIFY(player.label(n)->isHidden());
    QCOMPARE(player.label(1)->text(), QStringLiteral(" - "));
    QCOMPARE(player.label(2)->text(), QString());
    QCOMPARE(player.label(3)->text(), QStringLiteral("Початок 2 - "));
    QCOMPARE(player.label(4)->text(), QStringLiteral("кінець 2."));
    for (int n = 25; n <= 27; ++n) {
        QVERIFY(player.label(n)->isVisible());
        QCOMPARE(player.label(n)->text(), QStringLiteral("+"));
    }
    QCOMPARE(player.window->timer1().interval(), 2000);
    QVERIFY(player.window->timer1().isActive());
    QCOMPARE(player.window->timer2().interval(), 2000);
    QVERIFY(player.window->timer2().isActive());
    QCOMPARE(textColour(player.label(1)), QColor(0, 0, 255));
    QCOMPARE(textColour(player.label(2)), QColor(192, 0, 192));
}

void PlayerWindowTest::showsCaptionsAsPlainText()
{
    QStringList entries = sentences();
    entries[0] = QStringLiteral("<b>жирний</b>");
    entries[1] = QStringLiteral("<img src=/etc/passwd>");
    entries[2] = QStringLiteral("один\r\nдва\rтри\nчотири");
    Player player(entries);
    player.tickQuickly();
    for (int n = 1; n <= 24; ++n)
        QCOMPARE(player.label(n)->textFormat(), Qt::PlainText);
    QCOMPARE(player.label(1)->text(), QStringLiteral("<b>жирний</b> - "));
    QCOMPARE(player.label(2)->text(), QStringLiteral("<img src=/etc/passwd>"));
    QCOMPARE(player.label(3)->text(), QStringLiteral("один\nдва\nтри\nчотири - "));
    // Once dealt, the card grows to its caption: four lines tall, and wide enough for the
    // literal tags.
    QVERIFY(player.waitForDeal());
    const QFontMetrics metrics(player.label(3)->font());
    QVERIFY(player.label(3)->height() >= 4 * metrics.lineSpacing() - 4);
    QVERIFY(player.label(1)->width() >= QFontMetrics(player.label(1)->font()).horizontalAdvance(player.label(1)->text()));
}

void PlayerWindowTest::startsOnlyOnATest_data()
{
    // What lies where the test should: nothing, a folder, or a file of these bytes.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    // Part of the reason the player gives for not starting; empty when it starts.
    QTest::addColumn<QString>("reasonPart");

    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.append(char(byte));
    const QByteArray records = QByteArray("\"x\"\r\n").repeated(24);
    enum { Nothing, Folder, File };

    QTest::newRow("missing") << int(Nothing) << QByteArray() << QStringLiteral("не знайдено");
    QTest::newRow("folder in the file's place") << int(Folder) << QByteArray() << QStringLiteral("папка");
    QTest::newRow("empty file") << int(File) << QByteArray() << QStringLiteral("лише 0 з 24");
    QTest::newRow("23 empty records") << int(File) << QByteArray("\"\"\r\n").repeated(23)
                                      << QStringLiteral("лише 23 з 24");
    QTest::newRow("23 records") << int(File) << QByteArray("\"x\"\r\n").repeated(23) << QStringLiteral("лише 23 з 24");
    QTest::newRow("unterminated quote") << int(File) << QByteArray("\"x\"\r\n").repeated(3) + "\"no end"
                                        << QStringLiteral("лише 4 з 24");
    QTest::newRow("entry of 1 MB") << int(File) << '"' + QByteArray(1 << 20, 'w') + "\"\r\n" + records << QString();
    // Delimiters among the bytes split them into four fields before the file ends.
    QTest::newRow("bytes 0x00 to 0xFF") << int(File) << everyByte << QStringLiteral("лише 4 з 24");
    QTest::newRow("bytes 0x00 to 0xFF, then records") << int(File) << everyByte + records << QString();
    QTest::newRow("CR line ends only") << int(File) << QByteArray("\"x\"\r").repeated(24) << QString();
}

void PlayerWindowTest::startsOnlyOnATest()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reasonPart);
    QTemporaryDir dir;
    if (kind == 1)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Тест.txt")));
    else if (kind == 2)
        QVERIFY(putFile(testFilePath(dir.path()), bytes));
    player::Form1 window(std::make_unique<FixedOrders>(QList<int>{1, 1}));
    const std::optional<TestFileError> failed = loadTestFrom(window, dir.path());
    if (!reasonPart.isEmpty()) {
        QVERIFY2(failed, "the player started without a test");
        QCOMPARE(failed->path(), testFilePath(dir.path()));
        QVERIFY2(failed->reason().contains(reasonPart), qPrintable(failed->reason()));
        for (int n = 1; n <= 24; ++n)
            QVERIFY(window.label(n)->text().isEmpty());
        return;
    }
    QVERIFY2(!failed, qPrintable(failed ? failed->message() : QString()));
    window.show();
    QVERIFY(QTest::qWaitFor([&window] { return window.board().dealt(); }, DealWait));
    for (int n = 1; n <= 24; ++n)
        QVERIFY(window.label(n)->isVisible());
    if (bytes.size() > (1 << 20))
        QVERIFY(window.label(1)->width() > 1000000 / 4);
    window.grab(); // paints every card, the widest too
}

void PlayerWindowTest::fontsHaveUkrainianLetters()
{
    Player player;
    for (int n : {1, 2, 25}) {
        const QFont font = player.label(n)->font();
        // The family as resolved, without the foundry fontconfig may add in brackets.
        const QString family = QFontInfo(font).family().section(QLatin1String(" ["), 0, 0);
        QVERIFY2(font.families().contains(family), qPrintable(family));
        const QFontMetrics metrics(font);
        for (QChar letter : QStringLiteral("іїєґІЇЄҐ"))
            QVERIFY2(metrics.inFont(letter), qPrintable(family + letter));
    }
    QCOMPARE(player.label(1)->font().families().first(), QStringLiteral("Bookman Old Style"));
    QCOMPARE(player.label(1)->font().weight(), QFont::DemiBold);
    QCOMPARE(player.label(1)->font().pointSizeF(), 14.25);
    QCOMPARE(player.label(25)->font().families().first(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(player.label(25)->font().pointSizeF(), 13.5);
    QCOMPARE(player.label(25)->font().weight(), QFont::Bold);
}

void PlayerWindowTest::controlsSitInTheirPlaces()
{
    Player player;
    const TwipScale &scale = player.window->scale();
    auto twips = [&scale](int left, int top, int width, int height) {
        return QRect(scale.toWholePixels(left), scale.toWholePixels(top), scale.toWholePixels(width),
                     scale.toWholePixels(height));
    };
    auto *image1 = player.window->findChild<PictureBox *>(QStringLiteral("Image1"));
    auto *image2 = player.window->findChild<PictureBox *>(QStringLiteral("Image2"));
    QVERIFY(image1 && image2);
    QCOMPARE(image1->geometry(), twips(120, 7680, 2895, 1815));
    QCOMPARE(image2->geometry(), twips(10800, 8640, 3975, 2415));
    QVERIFY(QTest::qWaitFor([image2] { return image2->decodes() > 0; }));
    QVERIFY(!image1->decoded().isNull());
    // Decoded at the size shown, not at the pictures' own 1298 x 893 and 480 x 320, and once.
    QCOMPARE(image1->decoded().deviceIndependentSize().toSize(), image1->size());
    QCOMPARE(image2->decoded().deviceIndependentSize().toSize(), image2->size());
    QCOMPARE(image1->decodes(), 1);
    QCOMPARE(image2->decodes(), 1);
    QCOMPARE(player.window->windowIcon().availableSizes().value(0), QSize(32, 32));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(player.label(25 + i)->mapTo(player.window.get(), QPoint()),
                 twips(360, 7800 + 600 * i, 0, 0).topLeft());
    QCOMPARE(textColour(player.label(25)), QColor(0, 255, 0));
    QCOMPARE(textColour(player.label(26)), QColor(255, 0, 0));
    QCOMPARE(textColour(player.label(27)), QColor(255, 0, 255));
    QCOMPARE(player.label(24)->pos(), twips(9240, 6000, 0, 0).topLeft());
    QCOMPARE(player.window->palette().color(QPalette::Window), QColor(224, 224, 224));
}

void PlayerWindowTest::endingCardsLieOverBeginnings()
{
    Player player;
    player.tickQuickly();
    QVERIFY(player.waitForDeal());
    // Beginning card under an ending card, under a line, under the tick picture.
    player.dragOnto(1, 4);
    const QPoint overlap = player.label(4)->geometry().intersected(player.label(1)->geometry()).center();
    QCOMPARE(player.window->childAt(overlap), player.label(4));
    auto *image2 = player.window->findChild<QWidget *>(QStringLiteral("Image2"));
    player.drag(3, image2->geometry().center() - player.centre(3));
    QCOMPARE(player.window->childAt(image2->geometry().center()), image2);
    auto *line = player.window->findChild<QWidget *>(QStringLiteral("Line1_2"));
    player.drag(5, QPoint(0, line->geometry().center().y() - player.centre(5).y()));
    QCOMPARE(player.window->childAt(QPoint(player.centre(5).x(), line->geometry().center().y())), line);
}

void PlayerWindowTest::ticksAsOftenAsSet()
{
    Player player;
    player.tickQuickly();
    QCOMPARE(player.window->timer1().interval(), QuickTick);
    QCOMPARE(player.window->timer2().interval(), QuickTick);
    QVERIFY(player.window->timer1().isActive());
    QVERIFY(player.window->timer2().isActive());
    QVERIFY(player.waitForDeal());
    // Timer1 goes on ticking at the interval set, Timer2 stays off after its first tick.
    QVERIFY(player.window->timer1().isActive());
    QCOMPARE(player.window->timer1().interval(), QuickTick);
    QVERIFY(!player.window->timer2().isActive());
}

void PlayerWindowTest::dealsOnceAfterTwoSeconds()
{
    Player player(sentences(), {2, 4});
    const BoardState &board = player.window->board();
    QVERIFY(!board.dealt());
    QVERIFY(player.label(1)->isHidden());
    QVERIFY(player.waitForDeal());

    // The client area in the board's twips and the frame's fixed allowance, whatever the frame.
    const float height = float(player.window->scale().toTwips(player.window->height())) + 120;
    const auto places = BoardState::dealPlaces(height, 2, 4);
    for (int n = 1; n <= 24; ++n) {
        QVERIFY(player.label(n)->isVisible());
        QCOMPARE(board.card(n).place.top, places[n - 1].top);
        QCOMPARE(player.label(n)->pos(),
                 QPoint(player.window->scale().toWholePixels(places[n - 1].left),
                        player.window->scale().toWholePixels(places[n - 1].top)));
    }
    QCOMPARE(textColour(player.label(2)), QColor(128, 0, 128));

    // Later ticks change nothing.
    player.drag(7, QPoint(30, 20));
    const QPoint moved = player.label(7)->pos();
    QTest::qWait(2500);
    QCOMPARE(player.label(7)->pos(), moved);
    QCOMPARE(player.label(8)->pos().y(), player.window->scale().toWholePixels(places[7].top));
}

void PlayerWindowTest::playsAWholeTest()
{
    Player player;
    player.tickQuickly();
    QVERIFY(player.waitForDeal());
    for (int k = 1; k <= 12; ++k) {
        // Half of the pairs are joined from the ending's side.
        if (k % 2)
            player.dragOnto(2 * k - 1, 2 * k);
        else
            player.dragOnto(2 * k, 2 * k - 1);
        QVERIFY(player.label(2 * k)->isHidden());
        QCOMPARE(player.label(2 * k - 1)->text(), QStringLiteral("Початок %1 - кінець %1.").arg(k));
        QCOMPARE(textColour(player.label(2 * k - 1)), QColor(0, 192, 0));
    }
    QCOMPARE(player.label(25)->text(), QStringLiteral("Так 12"));
    QCOMPARE(player.label(26)->text(), QStringLiteral("Ні "));
    QCOMPARE(player.label(27)->text(), QStringLiteral("Оцінка 11"));
}

void PlayerWindowTest::wrongDropTurnsRedUntilTheTick()
{
    Player player;
    QVERIFY(player.waitForDeal());
    player.dragOnto(1, 4);
    QCOMPARE(textColour(player.label(4)), QColor(255, 0, 0));
    QCOMPARE(player.label(25)->text(), QStringLiteral("Так "));
    QCOMPARE(player.label(26)->text(), QStringLiteral("Ні 1"));
    QCOMPARE(player.label(27)->text(), QStringLiteral("Оцінка 0"));
    QVERIFY(player.window->timer2().isActive());
    QTRY_COMPARE_WITH_TIMEOUT(textColour(player.label(4)), QColor(128, 0, 128), DealWait);
    QVERIFY(!player.window->timer2().isActive());
}

void PlayerWindowTest::rightButtonReleaseRunsTheDrop()
{
    Player player;
    QVERIFY(player.waitForDeal());
    const QPoint offset = player.label(6)->pos() - player.label(1)->pos();
    const QPoint at = player.centre(1) + offset;
    player.drag(1, offset, false);
    QTest::mousePress(player.window.get(), Qt::RightButton, {}, at);
    QTest::mouseRelease(player.window.get(), Qt::RightButton, {}, at);
    QCOMPARE(player.label(26)->text(), QStringLiteral("Ні 1"));
    QTest::mouseRelease(player.window.get(), Qt::LeftButton, {}, at);
    QCOMPARE(player.label(26)->text(), QStringLiteral("Ні 2"));
    QCOMPARE(textColour(player.label(6)), QColor(255, 0, 0));
}

void PlayerWindowTest::focusIsAKeyboardMatter()
{
    Player player;
    player.tickQuickly();
    QVERIFY(player.activate());
    for (int n = 1; n <= 24; ++n)
        QCOMPARE(player.label(n)->focusPolicy(), Qt::NoFocus);
    player.key(Qt::Key_Tab);
    player.key(Qt::Key_Space);
    QCOMPARE(player.focusedCard(), 0);
    QVERIFY(player.waitForDeal());
    QCOMPARE(player.window->board().pickedCard(), 0);

    // The top card of the left column has the focus, and every card can take it from Tab only.
    const int top = player.cardsOnScreen().first();
    QCOMPARE(top % 2, 1);
    QCOMPARE(player.focusedCard(), top);
    for (int n = 1; n <= 24; ++n)
        QCOMPARE(player.label(n)->focusPolicy(), Qt::TabFocus);

    // The keys pressed before the deal bring the frame; mouse play looks as it always did: no
    // frame, and a press leaves the focus where it is.
    QVERIFY(player.window->focusFrame().isVisible());
    player.drag(5, QPoint(40, 30));
    QCOMPARE(player.focusedCard(), top);
    QVERIFY(player.window->focusFrame().isHidden());
    QVERIFY(player.window->pickFrame().isHidden());

    player.key(Qt::Key_Tab);
    const int second = player.focusedCard();
    QVERIFY(second != top);
    QVERIFY(player.window->focusFrame().isVisible());
    QVERIFY(player.window->focusFrame().geometry().contains(player.label(second)->geometry()));
    QTest::mousePress(player.window.get(), Qt::LeftButton, {}, player.centre(7));
    QTest::mouseRelease(player.window.get(), Qt::LeftButton, {}, player.centre(7));
    QCOMPARE(player.focusedCard(), second);
    QVERIFY(player.window->focusFrame().isHidden());
}

void PlayerWindowTest::tabAndTheAccessibilityTreeFollowTheScreen()
{
    Player player;
    player.tickQuickly();
    QVERIFY(player.activate());
    QVERIFY(player.waitForDeal());
    // A card dragged elsewhere is met where it lies.
    player.drag(17, QPoint(0, player.label(1)->y() - player.label(17)->y() - 30));
    const QList<int> order = player.cardsOnScreen();
    QCOMPARE(order.size(), 24);
    QCOMPARE(order.first(), 17);

    // The focus stays on the card that had it at the deal; Tab goes on from there.
    QList<int> walked = {player.focusedCard()};
    for (int step = 1; step < 24; ++step) {
        player.key(Qt::Key_Tab);
        walked << player.focusedCard();
    }
    const int start = order.indexOf(walked.first());
    QCOMPARE(walked, order.mid(start) + order.mid(0, start));
    QVERIFY(player.tabTo(order.last()));
    player.key(Qt::Key_Tab);
    QCOMPARE(player.focusedCard(), order.first());
    player.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(player.focusedCard(), order.last());
    player.key(Qt::Key_Tab);
    player.key(Qt::Key_Down);
    QCOMPARE(player.focusedCard(), order.at(1));
    player.key(Qt::Key_Right);
    QCOMPARE(player.focusedCard() % 2, 0);
    QCOMPARE(player.label(player.focusedCard())->y(), player.label(order.at(1))->y());
    player.key(Qt::Key_Left);
    QCOMPARE(player.focusedCard(), order.at(1));

    // The tree lists the cards as Tab walks them, then the score in a group of its own and the
    // notification; the pictures and lines are not in it, and the window says what it is.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(player.window.get());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Гра «Склади речення»"));
    QCOMPARE(player.window->windowTitle(), QStringLiteral("Старт"));
    QCOMPARE(window->childCount(), 25);
    for (int i = 0; i < 24; ++i) {
        QAccessibleInterface *card = window->child(i);
        QCOMPARE(card->object(), player.label(order.at(i)));
        QCOMPARE(card->role(), QAccessible::Button);
        QCOMPARE(card->text(QAccessible::Name), player.label(order.at(i))->text());
        QCOMPARE(card->text(QAccessible::Description),
                 order.at(i) % 2 ? QStringLiteral("початок речення") : QStringLiteral("закінчення речення"));
        QVERIFY(card->state().focusable);
        QCOMPARE(window->indexOfChild(card), i);
        QCOMPARE(card->parent()->object(), player.window.get());
    }
    // The score, one object over its three lines that reads it whole: the window's status bar.
    QAccessibleInterface *score = window->child(24);
    QCOMPARE(score->role(), QAccessible::StatusBar);
    QCOMPARE(score->text(QAccessible::Name), QStringLiteral("Рахунок: ще жодної спроби."));
    QCOMPARE(score->childCount(), 0);
    for (int n = 25; n <= 27; ++n)
        QVERIFY(score->rect().contains(QAccessible::queryAccessibleInterface(player.label(n))->rect()));
    // The notification joins them once it has told something.
    player.key(Qt::Key_Space);
    QCOMPARE(window->childCount(), 26);
    QAccessibleInterface *told = window->child(25);
    QCOMPARE(told->role(), QAccessible::Notification);
    QCOMPARE(told->object(), &player.window->announcer());
    QCOMPARE(told->text(QAccessible::Name), player.window->announcer().said());
    // The deal never pairs the rows here, so the tree no longer tells the pairs.
    QVERIFY(order.indexOf(2) - 12 != order.indexOf(1) || order.indexOf(4) - 12 != order.indexOf(3));
}

void PlayerWindowTest::playsAWholeTestFromTheKeyboard()
{
    Player player;
    QVERIFY(player.activate());
    QVERIFY(player.waitForDeal());
    const QWidget &pickFrame = player.window->pickFrame();

    // A wrong drop: Label3 picked up, put on Label6, and back where it was.
    QVERIFY(player.tabTo(3));
    const QPoint three = player.label(3)->pos();
    player.key(Qt::Key_Space);
    QVERIFY(pickFrame.isVisible());
    QVERIFY(pickFrame.geometry().contains(player.label(3)->geometry()));
    QVERIFY(player.tabTo(6));
    QVERIFY(pickFrame.geometry().contains(player.label(3)->geometry()));
    player.key(Qt::Key_Space);
    QCOMPARE(player.label(3)->pos(), three);
    QCOMPARE(textColour(player.label(6)), QColor(255, 0, 0));
    QCOMPARE(player.label(26)->text(), QStringLiteral("Ні 1"));
    QCOMPARE(player.focusedCard(), 3);
    QVERIFY(pickFrame.isHidden());

    // Escape puts a picked card down where it lies.
    QVERIFY(player.tabTo(9));
    const QPoint nine = player.label(9)->pos();
    player.key(Qt::Key_Return);
    QVERIFY(pickFrame.isVisible());
    player.key(Qt::Key_Escape);
    QVERIFY(pickFrame.isHidden());
    QCOMPARE(player.label(9)->pos(), nine);
    QCOMPARE(player.label(26)->text(), QStringLiteral("Ні 1"));

    for (int k = 1; k <= 12; ++k) {
        // Half of the pairs are joined from the ending's side, with Enter instead of Space.
        const int picked = k % 2 ? 2 * k - 1 : 2 * k;
        const int target = k % 2 ? 2 * k : 2 * k - 1;
        const Qt::Key key = k % 2 ? Qt::Key_Space : Qt::Key_Enter;
        QVERIFY(player.tabTo(picked));
        player.key(key);
        QVERIFY(player.tabTo(target));
        player.key(key);
        QVERIFY(player.label(2 * k)->isHidden());
        QCOMPARE(player.label(2 * k - 1)->text(), QStringLiteral("Початок %1 - кінець %1.").arg(k));
        QCOMPARE(textColour(player.label(2 * k - 1)), QColor(0, 192, 0));
        // The focus goes on to a card still open, and stays with the last sentence.
        QCOMPARE(player.focusedCard() == 2 * k - 1, k == 12);
        QVERIFY(player.label(player.focusedCard())->isVisible());
        QCOMPARE(player.window->board().joinedSentence(player.focusedCard()), k == 12);
    }
    QCOMPARE(player.tabsOnSentences, 0);
    QCOMPARE(player.label(25)->text(), QStringLiteral("Так 12"));
    QCOMPARE(player.label(26)->text(), QStringLiteral("Ні 1"));
    QCOMPARE(player.label(27)->text(), QStringLiteral("Оцінка 10"));
    QCOMPARE(player.cardsOnScreen().size(), 12);
    // The last join is told where the focus stays, with the sentence.
    QCOMPARE(player.window->announcer().said(),
             QStringLiteral("речення складено. Усі речення складено, гру закінчено. Так 12, Ні 1, Оцінка 10."));
}

void PlayerWindowTest::touchDragJoins()
{
    Player player;
    player.tickQuickly();
    QVERIFY(player.waitForDeal());
    const int focused = player.focusedCard();
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *screen = device.get();
    const QPoint from = player.centre(1);
    const QPoint offset = player.label(2)->pos() - player.label(1)->pos();
    QTest::touchEvent(player.window.get(), screen).press(0, from, player.window.get());
    for (int step = 1; step <= 4; ++step)
        QTest::touchEvent(player.window.get(), screen).move(0, from + offset * step / 4, player.window.get());
    QTest::touchEvent(player.window.get(), screen).release(0, from + offset, player.window.get());

    QVERIFY(player.label(2)->isHidden());
    QCOMPARE(player.label(1)->text(), QStringLiteral("Початок 1 - кінець 1."));
    QCOMPARE(player.label(25)->text(), QStringLiteral("Так 1"));
    // The focus was on the card that joined: it goes on from the sentence, where Label2 stood,
    // to Label10 below it.
    QCOMPARE(focused, 1);
    QCOMPARE(player.focusedCard(), 10);
    QVERIFY(player.window->focusFrame().isHidden());
}

void PlayerWindowTest::fingerMayMissTheRow_data()
{
    QTest::addColumn<bool>("touch");
    QTest::addColumn<int>("low");
    QTest::addColumn<bool>("joins");
    QTest::newRow("a finger 15 px low") << true << 15 << true;
    QTest::newRow("a finger 15 px high") << true << -15 << true;
    QTest::newRow("a mouse 15 px low") << false << 15 << false;
    QTest::newRow("a mouse 4 px low") << false << 4 << true;
}

void PlayerWindowTest::fingerMayMissTheRow()
{
    QFETCH(bool, touch);
    QFETCH(int, low);
    QFETCH(bool, joins);
    // Left order 1 and right order 2 put Label3 in row 3 and its ending Label4 in row 5.
    Player player(sentences(), {1, 2});
    player.tickQuickly();
    QVERIFY(player.waitForDeal());
    const QPoint from = player.centre(3);
    const QPoint corner = player.label(3)->pos();
    const QPoint to = from + player.label(4)->pos() - corner + QPoint(40, low);
    if (touch) {
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QTest::touchEvent(player.window.get(), device.get()).press(0, from, player.window.get());
        for (int step = 1; step <= 4; ++step)
            QTest::touchEvent(player.window.get(), device.get()).move(0, from + (to - from) * step / 4, player.window.get());
        QTest::touchEvent(player.window.get(), device.get()).release(0, to, player.window.get());
    } else {
        QTest::mousePress(player.window.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(player.window.get(), from + (to - from) * step / 4);
        QTest::mouseRelease(player.window.get(), Qt::LeftButton, {}, to);
    }
    const BoardState &board = player.window->board();
    QCOMPARE(board.pairLocked(2), joins);
    QCOMPARE(player.label(4)->isHidden(), joins);
    QCOMPARE(player.label(25)->text(), joins ? QStringLiteral("Так 1") : QStringLiteral("+"));
    // A finger's join lies on its ending's row; a mouse's drop where the mouse let go.
    QCOMPARE(player.label(3)->y(), touch ? player.label(4)->y() : corner.y() + (to - from).y());
}

void PlayerWindowTest::screenReaderIsToldOfJoinsAndMistakes()
{
    Player player;
    QVERIFY(player.activate());
    QVERIFY(player.waitForDeal());
    const Announcer &announcer = player.window->announcer();
    ShowCounter told(const_cast<Announcer *>(&announcer));
    // What a screen reader reads of the card with the focus, and of card n.
    auto focused = [](QAccessible::Text text) {
        QAccessibleInterface *card = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        return card ? card->text(text) : QString();
    };
    auto described = [&player](int n) {
        return QAccessible::queryAccessibleInterface(player.label(n))->text(QAccessible::Description);
    };
    // The held card is checked, and only that one.
    auto held = [&player](int n) {
        const QAccessible::State state = QAccessible::queryAccessibleInterface(player.label(n))->state();
        return state.checkable && state.checked;
    };

    // Picked up: the card is held, and the notification names it.
    QVERIFY(player.tabTo(3));
    player.key(Qt::Key_Space);
    QVERIFY(held(3));
    QCOMPARE(told.shown, 1);
    // The first pick-up of the game says what to do next.
    QCOMPARE(announcer.said(), QStringLiteral("Початок 2: картку піднято. Обери закінчення й натисни "
                                              "пропуск; Escape кладе картку назад."));
    QVERIFY(announcer.isVisible());
    QCOMPARE(announcer.size(), QSize(1, 1));
    QVERIFY(announcer.testAttribute(Qt::WA_TransparentForMouseEvents));

    // Another beginning takes the hold, and that is told.
    QVERIFY(player.tabTo(5));
    player.key(Qt::Key_Space);
    QVERIFY(!held(3) && held(5));
    QCOMPARE(told.shown, 2);
    QCOMPARE(announcer.said(), QStringLiteral("Початок 3: картку піднято, попередню покладено"));

    // A wrong drop: the focus comes back to the dropped card, which reads the mistake and the
    // score first, before its own caption, where the focus arrives; nothing else is notified.
    QVERIFY(player.tabTo(4));
    // The step on took the last words away.
    QVERIFY(announcer.isHidden());
    // A card the held one may go on says so.
    QCOMPARE(focused(QAccessible::Description), QStringLiteral("закінчення речення, покласти сюди"));
    player.key(Qt::Key_Space);
    QCOMPARE(player.focusedCard(), 5);
    QCOMPARE(focused(QAccessible::Name), QStringLiteral("неправильна пара. Так 0, Ні 1, Оцінка 0. Початок 3 - "));
    QCOMPARE(focused(QAccessible::Description), QStringLiteral("початок речення, неправильна пара"));
    QCOMPARE(told.shown, 2);
    QVERIFY(!held(5));
    QCOMPARE(described(4), QStringLiteral("закінчення речення, неправильна пара"));
    // Later the mistake is part of what the card is, until the red goes at the tick of Timer2;
    // the outcome goes with the focus.
    player.key(Qt::Key_Tab);
    QCOMPARE(described(5), QStringLiteral("початок речення, неправильна пара"));
    QCOMPARE(QAccessible::queryAccessibleInterface(player.label(5))->text(QAccessible::Name),
             QStringLiteral("Початок 3 - "));
    QTRY_COMPARE_WITH_TIMEOUT(described(5), QStringLiteral("початок речення"), DealWait);

    // A join from the ending's side: the beginning's name becomes the sentence, and the focus
    // goes on to the next card still open, which reads the join, the score and the pairs left
    // before its own caption.
    QVERIFY(player.tabTo(2));
    player.key(Qt::Key_Space);
    QVERIFY(player.tabTo(1));
    player.key(Qt::Key_Space);
    QCOMPARE(player.focusedCard(), 9);
    QCOMPARE(QAccessible::queryAccessibleInterface(player.label(1))->text(QAccessible::Name),
             QStringLiteral("Початок 1 - кінець 1."));
    QCOMPARE(focused(QAccessible::Name),
             QStringLiteral("речення складено. Так 1, Ні 1, Оцінка 5. Залишилося 11 пар. Початок 5 - "));
    QCOMPARE(told.shown, 3);
    // The sentence cannot be picked up, and says why, also when asked twice; a screen reader
    // still finds it.
    QAccessible::queryAccessibleInterface(player.label(1))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(player.focusedCard(), 1);
    for (int times : {4, 5}) {
        player.key(Qt::Key_Space);
        QCOMPARE(player.window->board().pickedCard(), 0);
        QVERIFY(!held(1));
        QCOMPARE(announcer.said(),
                 QStringLiteral("Початок 1 - кінець 1: речення вже складене, його не можна підняти"));
        QCOMPARE(told.shown, times);
    }

    // Escape puts the card down, and says so.
    QVERIFY(player.tabTo(7));
    player.key(Qt::Key_Space);
    player.key(Qt::Key_Escape);
    QVERIFY(!held(7));
    QCOMPARE(announcer.said(), QStringLiteral("Початок 4: картку покладено"));

    // A screen reader's press does what Space does; a join from the beginning's side sends the
    // focus on from the sentence, where the ending stood, to Label14 below it.
    QAccessibleInterface *five = QAccessible::queryAccessibleInterface(player.label(5));
    QVERIFY(five->actionInterface());
    QCOMPARE(five->actionInterface()->actionNames().first(), QAccessibleActionInterface::pressAction());
    five->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(player.focusedCard(), 5);
    QCOMPARE(player.window->board().pickedCard(), 5);
    QAccessible::queryAccessibleInterface(player.label(6))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(player.label(6)->isHidden());
    QCOMPARE(player.focusedCard(), 14);
    QCOMPARE(focused(QAccessible::Name),
             QStringLiteral("речення складено. Так 2, Ні 1, Оцінка 7. Залишилося 10 пар. кінець 7."));
    QCOMPARE(focused(QAccessible::Description), QStringLiteral("закінчення речення"));
    QCOMPARE(described(5), QStringLiteral("складене речення"));
    // The sentences stay in what a screen reader finds in the window; the notification has
    // nothing to tell, the outcome having gone with the focus.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(player.window.get());
    QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(player.label(6))), -1);
    QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(player.label(5))) >= 0);
    QVERIFY(announcer.isHidden());
    QCOMPARE(window->childCount(), 23);
    QCOMPARE(player.label(25)->text(), QStringLiteral("Так 2"));
    QCOMPARE(window->child(22)->text(QAccessible::Name), QStringLiteral("Рахунок: Так 2, Ні 1, Оцінка 7."));
    // Once the focus moves on, the card is what it is.
    player.key(Qt::Key_Tab);
    QCOMPARE(QAccessible::queryAccessibleInterface(player.label(14))->text(QAccessible::Name),
             QStringLiteral("кінець 7."));
}

void PlayerWindowTest::spokenWordsAreUkrainian()
{
    Player player;
    QVERIFY(player.waitForDeal());
    QAccessibleActionInterface *press = QAccessible::queryAccessibleInterface(player.label(1))->actionInterface();
    QCOMPARE(press->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList(QStringLiteral("Пропуск")));
    // A message box's buttons, OK among them, which Qt's own Ukrainian leaves in English.
    useUkrainianQtTexts(*qApp);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Старт"), QStringLiteral("…"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("Гаразд"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Скасувати"));
    QCOMPARE(press->localizedActionName(QAccessibleActionInterface::pressAction()), QStringLiteral("Натиснути"));
}

QTEST_MAIN(PlayerWindowTest)
#include "tst_playerwindow.moc"

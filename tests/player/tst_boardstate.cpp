// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixedrandom.h"

#include <announcements.h>
#include <boardstate.h>
#include <twips.h>

#include <QTest>

#include <algorithm>

namespace {

// Height of a window whose row pitch is a round 1000 twips.
constexpr float RoundHeight = 17000;

QStringList sentences()
{
    QStringList entries;
    for (int k = 1; k <= 12; ++k)
        entries << QStringLiteral("початок %1").arg(k) << QStringLiteral("кінець %1").arg(k);
    return entries;
}

// A board dealt with the given column orders in a window of the given height.
BoardState dealtBoard(int leftOrder = 1, int rightOrder = 1, float height = RoundHeight)
{
    BoardState board;
    board.load(sentences());
    FixedOrders orders({leftOrder, rightOrder});
    board.tickTimer1(height, orders);
    return board;
}

// Drags card n with the left button so that its top-left corner lands at (left, top).
void dragTo(BoardState &board, int n, float left, float top)
{
    const Place from = board.card(n).place;
    board.press(n, LeftButton, 0, 0);
    board.move(n, LeftButton, left - from.left, top - from.top);
}

QList<int> rowsOf(const std::array<Place, 24> &places, int firstCard, double pitch)
{
    QList<int> rows;
    for (int n = firstCard; n <= 24; n += 2)
        rows << qRound(places[n - 1].top / pitch);
    return rows;
}

// The words of the board's last report.
QString told(const BoardState &board)
{
    return player::reportWords(board, board.report());
}

// What a screen reader says of card n.
QString description(const BoardState &board, int n)
{
    return player::cardDescription(board, n);
}

QList<int> sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

Q_DECLARE_METATYPE(ReportKind)

class BoardTest : public QObject
{
    Q_OBJECT

private slots:
    void loadCaptionsHiddenCards();
    void dealOrders_data();
    void dealOrders();
    void dealPitch_data();
    void dealPitch();
    void dealHappensOnce();
    void dealWhateverTheFrame_data();
    void dealWhateverTheFrame();
    void orderNumbers_data();
    void orderNumbers();
    void recordsLabel24Rounded_data();
    void recordsLabel24Rounded();
    void moveArithmetic();
    void ignoresOtherButtons_data();
    void ignoresOtherButtons();
    void anchorIsShared();
    void hiddenCardsIgnoreTheMouse();
    void nearBoundaries_data();
    void nearBoundaries();
    void joinFromEitherSide_data();
    void joinFromEitherSide();
    void joinAndWrongAtOnce();
    void endingDroppedNearPartnerAndAnother();
    void threeWrongCards();
    void dropNearNothing();
    void clickOnWrongCardCountsAgain();
    void joinedPairStaysJoined_data();
    void joinedPairStaysJoined();
    void hiddenCardIsNoTarget();
    void fingerDropLandsOnTheRow_data();
    void fingerDropLandsOnTheRow();
    void joinedSentenceEndsOnTheBoard_data();
    void joinedSentenceEndsOnTheBoard();
    void movedSentenceIsJudgedWhereDropped();
    void endingNearGreenSentenceIsWrong();
    void marks_data();
    void marks();
    void timer2RestsEndingCards();
    void keyboardWalksTheScreenOrder();
    void arrowKeys_data();
    void arrowKeys();
    void pickAndPutDown();
    void keyboardDropIsARelease_data();
    void keyboardDropIsARelease();
    void keyboardAndMouseScoreAlike();
    void hiddenCardLosesFocusAndPick();
    void descriptions();
    void reports_data();
    void reports();
    void dropsAreToldWithTheScore();
    void joinedSentenceStaysPut();
    void joinedSentencesAreMetWhereTheyStand();
    void walkPassesJoinedSentences();
    void focusGoesOnFromAJoin_data();
    void focusGoesOnFromAJoin();
    void pairsLeftAreSaid_data();
    void pairsLeftAreSaid();
    void targetsOfferThemselvesOncePerHold();
};

void BoardTest::loadCaptionsHiddenCards()
{
    BoardState board;
    QStringList entries = sentences();
    entries[2] = QString();
    entries[3] = QString();
    board.load(entries);
    for (int n = 1; n <= 24; ++n)
        QVERIFY(!board.card(n).visible);
    QCOMPARE(board.card(1).caption, QStringLiteral("початок 1 - "));
    QCOMPARE(board.card(2).caption, QStringLiteral("кінець 1"));
    QCOMPARE(board.card(3).caption, QStringLiteral(" - "));
    QCOMPARE(board.card(4).caption, QString());
    QCOMPARE(board.card(1).foreColor, CardColour::Beginning);
    QCOMPARE(board.card(2).foreColor, CardColour::EndingDesign);
    QCOMPARE(board.card(24).place.left, 9240.f);
    for (int label = 25; label <= 27; ++label)
        QCOMPARE(board.scoreCaption(label), QStringLiteral("+"));
    QVERIFY(!board.dealt());
    QVERIFY(!board.v1() && !board.p1());
}

void BoardTest::dealOrders_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    for (int left = 1; left <= 4; ++left)
        for (int right = 1; right <= 4; ++right)
            QTest::addRow("left %d right %d", left, right) << left << right;
}

void BoardTest::dealOrders()
{
    QFETCH(int, left);
    QFETCH(int, right);
    const auto places = BoardState::dealPlaces(RoundHeight, left, right);
    const QList<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int n = 1; n <= 24; ++n)
        QCOMPARE(places[n - 1].left, n % 2 ? 1000.f : 8000.f);
    const QList<int> leftRows = rowsOf(places, 1, 1000);
    const QList<int> rightRows = rowsOf(places, 2, 1000);
    QCOMPARE(sorted(leftRows), all);
    QCOMPARE(sorted(rightRows), all);

    // Each right order is a left order read backwards: right z mirrors left ((z + 1) mod 4) + 1.
    const auto mirrored = BoardState::dealPlaces(RoundHeight, (right + 1) % 4 + 1, left);
    QList<int> mirror = rowsOf(mirrored, 1, 1000);
    std::reverse(mirror.begin(), mirror.end());
    QCOMPARE(rightRows, mirror);

    // The first order of each column as the board design lists it.
    if (left == 1)
        QCOMPARE(leftRows, (QList<int>{1, 3, 5, 6, 2, 8, 9, 11, 12, 7, 4, 10}));
    if (right == 1)
        QCOMPARE(rightRows, (QList<int>{3, 4, 6, 12, 11, 1, 5, 2, 7, 8, 10, 9}));
    // Left 1 with right 2 puts pair 1 in row 1 on both sides; left 4 with right 1 shares no row.
    if (left == 1 && right == 2)
        QCOMPARE(leftRows[0], rightRows[0]);
    if (left == 4 && right == 1)
        for (int k = 0; k < 12; ++k)
            QVERIFY(leftRows[k] != rightRows[k]);
}

void BoardTest::dealPitch_data()
{
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("row1");
    QTest::addColumn<float>("row12");

    QTest::newRow("15840") << 15840.f << float(10840.0 / 12) << 10840.f;
    QTest::newRow("10950") << 10950.f << float(5950.0 / 12) << 5950.f;
    QTest::newRow("5000") << 5000.f << 0.f << 0.f;
    QTest::newRow("4000") << 4000.f << float(-1000.0 / 12) << -1000.f;
}

void BoardTest::dealPitch()
{
    QFETCH(float, height);
    QFETCH(float, row1);
    QFETCH(float, row12);
    // Left order 1 puts Label1 in row 1 and Label17 in row 12.
    const auto places = BoardState::dealPlaces(height, 1, 1);
    QCOMPARE(places[0].top, row1);
    QCOMPARE(places[16].top, row12);
}

void BoardTest::dealWhateverTheFrame_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.25, 2.0})
        for (int frame : {0, 19, 38, 59, 90})
            QTest::addRow("%d px frame at %g", frame, ratio) << frame << ratio;
}

void BoardTest::dealWhateverTheFrame()
{
    QFETCH(int, frame);
    QFETCH(qreal, ratio);
    // A window maximised on a 1920 x 1080 screen above a 40 px taskbar, in logical pixels, its
    // client area what the title bar leaves, the board fitted to it as the windows fit it.
    const QSizeF design(BoardState::DesignWidth, BoardState::DesignHeight);
    const QSize client(qRound(1920 / ratio), qRound(1040 / ratio) - frame);
    const TwipScale fit = TwipScale::fitting(96, design, client, 0.5);
    const float height = BoardState::dealHeight(float(fit.toTwips(client.height())));
    const double pitch = (double(height) - 5000) / 12;
    // A card of one line at the design size (27 px of the cards' font at 96 dpi), and the two
    // lines' inner edges: every row lies between them, and so above the chalkboard and the score.
    constexpr double CardHeight = 405;
    constexpr double UpperLine = 120 + 15;
    constexpr double LowerLine = 6600 - 15;
    QVERIFY2(pitch > UpperLine && 12 * pitch + CardHeight < LowerLine, qPrintable(QString::number(pitch)));

    // The same rows for every frame, in the sixteen layouts' own orders.
    const float frameless = BoardState::dealHeight(float(fit.toTwips(client.height() + frame)));
    QCOMPARE(height, frameless);
    for (int left = 1; left <= 4; ++left) {
        for (int right = 1; right <= 4; ++right) {
            const auto places = BoardState::dealPlaces(height, left, right);
            const auto round = BoardState::dealPlaces(RoundHeight, left, right);
            QCOMPARE(rowsOf(places, 1, pitch), rowsOf(round, 1, 1000));
            QCOMPARE(rowsOf(places, 2, pitch), rowsOf(round, 2, 1000));
        }
    }
}

void BoardTest::dealHappensOnce()
{
    BoardState board;
    board.load(sentences());
    FixedOrders orders({3, 2, 1, 4});
    board.tickTimer1(15840, orders);
    QVERIFY(board.dealt());
    QCOMPARE(orders.draws(), 2);
    QCOMPARE(board.z(), std::optional<int>(2));
    const auto places = BoardState::dealPlaces(15840, 3, 2);
    for (int n = 1; n <= 24; ++n) {
        QVERIFY(board.card(n).visible);
        QCOMPARE(board.card(n).place.left, places[n - 1].left);
        QCOMPARE(board.card(n).place.top, places[n - 1].top);
        QCOMPARE(board.trackedPosition(n).left, places[n - 1].left);
        QCOMPARE(board.trackedPosition(n).top, n == 24 ? std::nearbyint(places[23].top) : places[n - 1].top);
        QCOMPARE(board.card(n).caption, sentences()[n - 1] + (n % 2 ? QStringLiteral(" - ") : QString()));
    }

    dragTo(board, 5, 3000, 3000);
    board.tickTimer1(10950, orders);
    QCOMPARE(orders.draws(), 2);
    QCOMPARE(board.card(5).place.left, 3000.f);
    QCOMPARE(board.card(6).place.top, places[5].top);
}

void BoardTest::orderNumbers_data()
{
    QTest::addColumn<double>("uniform");
    QTest::addColumn<int>("order");
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("just under a quarter") << 0.2499 << 1;
    QTest::newRow("a quarter") << 0.25 << 2;
    QTest::newRow("a half") << 0.5 << 3;
    QTest::newRow("just under 1") << 0.99999 << 4;
}

void BoardTest::orderNumbers()
{
    QFETCH(double, uniform);
    QFETCH(int, order);
    QCOMPARE(BoardState::orderNumber(uniform), order);
}

void BoardTest::recordsLabel24Rounded_data()
{
    QTest::addColumn<float>("at");
    QTest::addColumn<float>("recorded");
    QTest::newRow("612.5 down to even") << 612.5f << 612.f;
    QTest::newRow("613.5 up to even") << 613.5f << 614.f;
    QTest::newRow("1487.5") << 1487.5f << 1488.f;
    QTest::newRow("-2.5") << -2.5f << -2.f;
    QTest::newRow("beyond 16 bits") << 40000.f << 32767.f;
    QTest::newRow("far below") << -40000.f << -32768.f;
}

void BoardTest::recordsLabel24Rounded()
{
    QFETCH(float, at);
    QFETCH(float, recorded);
    BoardState board = dealtBoard();
    dragTo(board, 24, at, at);
    QCOMPARE(board.card(24).place.left, at);
    QCOMPARE(board.trackedPosition(24).left, recorded);
    QCOMPARE(board.trackedPosition(24).top, recorded);
    // Every other card records what it reports, fractions included.
    dragTo(board, 23, at, at);
    QCOMPARE(board.trackedPosition(23).left, at);

    // The deal records Label24 the same way: right order 3 puts it in row 1, at the pitch.
    const BoardState dealt = dealtBoard(1, 3, 5000 + 12 * at);
    if (std::abs(at) < 30000)
        QCOMPARE(dealt.trackedPosition(24).top, recorded);
}

void BoardTest::moveArithmetic()
{
    BoardState board = dealtBoard();
    dragTo(board, 7, 600, 900);
    board.press(7, LeftButton, 300, 150);
    QCOMPARE(board.card(7).place.left, 600.f);
    board.move(7, LeftButton, 345, 120);
    QCOMPARE(board.card(7).place.left, 645.f);
    QCOMPARE(board.card(7).place.top, 870.f);
    QCOMPARE(board.trackedPosition(7).left, 645.f);
    QCOMPARE(board.trackedPosition(7).top, 870.f);
    // No bounds: the card follows the pointer off the window.
    board.move(7, LeftButton, -10000, -5000);
    QCOMPARE(board.card(7).place.left, 645.f - 10300);
    QCOMPARE(board.trackedPosition(7).top, 870.f - 5150);

    // Single precision: the sum is rounded before the anchor comes off.
    dragTo(board, 9, 16777216.f, 0);
    board.press(9, LeftButton, 1, 0);
    board.move(9, LeftButton, 1, 0);
    QCOMPARE(board.card(9).place.left, float(float(16777216.f + 1.f) - 1.f));
    QCOMPARE(board.card(9).place.left, 16777215.f);
}

void BoardTest::ignoresOtherButtons_data()
{
    QTest::addColumn<int>("buttons");
    for (int buttons : {0, 2, 3, 4, 5, 6, 7})
        QTest::addRow("%d", buttons) << buttons;
}

void BoardTest::ignoresOtherButtons()
{
    QFETCH(int, buttons);
    BoardState board = dealtBoard();
    dragTo(board, 1, 600, 900);
    board.press(1, LeftButton, 100, 50);
    board.press(1, buttons, 999, 999);
    board.move(1, buttons, 500, 500);
    QCOMPARE(board.card(1).place.left, 600.f);
    QCOMPARE(board.trackedPosition(1).top, 900.f);
    // Once only the left button is held again the card follows, with the first anchor.
    board.move(1, LeftButton, 110, 60);
    QCOMPARE(board.card(1).place.left, 610.f);
    QCOMPARE(board.card(1).place.top, 910.f);
}

void BoardTest::anchorIsShared()
{
    BoardState board = dealtBoard();
    const Place two = board.card(2).place;
    // Before any press the anchor counts as 0: the corner jumps to the pointer.
    board.move(2, LeftButton, 40, 30);
    QCOMPARE(board.card(2).place.left, two.left + 40);
    QCOMPARE(board.card(2).place.top, two.top + 30);

    const Place one = board.card(1).place;
    board.press(3, LeftButton, 200, 20);
    board.move(1, LeftButton, 250, 50);
    QCOMPARE(board.card(1).place.left, one.left + 50);
    QCOMPARE(board.card(1).place.top, one.top + 30);
}

void BoardTest::hiddenCardsIgnoreTheMouse()
{
    BoardState undealt;
    undealt.load(sentences());
    undealt.press(1, LeftButton, 0, 0);
    undealt.move(1, LeftButton, 500, 500);
    undealt.release(1);
    QCOMPARE(undealt.card(1).place.left, 1800.f);

    BoardState board = dealtBoard(1, 2);
    dragTo(board, 1, 8000, board.card(2).place.top);
    board.release(1);
    QVERIFY(!board.card(2).visible);
    const Place hidden = board.card(2).place;
    board.press(2, LeftButton, 0, 0);
    board.move(2, LeftButton, 300, 300);
    QCOMPARE(board.card(2).place.left, hidden.left);
}

void BoardTest::nearBoundaries_data()
{
    QTest::addColumn<float>("dx");
    QTest::addColumn<float>("dy");
    QTest::addColumn<bool>("joins");
    QTest::newRow("999 apart") << 999.f << 0.f << true;
    QTest::newRow("1000 apart") << 1000.f << 0.f << false;
    QTest::newRow("999 the other way") << -999.f << 0.f << true;
    QTest::newRow("-1000") << -1000.f << 0.f << false;
    QTest::newRow("99 below") << 0.f << 99.f << true;
    QTest::newRow("100 below") << 0.f << 100.f << false;
    QTest::newRow("99 above") << 0.f << -99.f << true;
    QTest::newRow("100 above") << 0.f << -100.f << false;
    QTest::newRow("corner inside") << 999.5f << 99.5f << true;
}

void BoardTest::nearBoundaries()
{
    QFETCH(float, dx);
    QFETCH(float, dy);
    QFETCH(bool, joins);
    // Left 1 and right 3 leave pair 1 five rows apart, 5000 twips.
    BoardState board = dealtBoard(1, 3);
    const Place two = board.card(2).place;
    dragTo(board, 1, two.left + dx, two.top + dy);
    board.release(1);
    QCOMPARE(board.pairLocked(1), joins);
    QCOMPARE(board.card(2).visible, !joins);
    QCOMPARE(board.v1(), joins ? std::optional<qint64>(1) : std::nullopt);
}

void BoardTest::joinFromEitherSide_data()
{
    QTest::addColumn<int>("dropped");
    for (int n : {1, 2, 3, 4, 9, 10, 23, 24})
        QTest::addRow("Label%d", n) << n;
}

void BoardTest::joinFromEitherSide()
{
    QFETCH(int, dropped);
    BoardState board = dealtBoard(1, 3);
    const int pair = (dropped + 1) / 2;
    const int partner = dropped % 2 ? dropped + 1 : dropped - 1;
    const Place target = board.card(partner).place;
    dragTo(board, dropped, target.left + 500, target.top + 50);
    board.release(dropped);

    const Card &beginning = board.card(2 * pair - 1);
    QCOMPARE(beginning.caption,
             QStringLiteral("початок %1 - кінець %1").arg(pair));
    QCOMPARE(beginning.foreColor, CardColour::Joined);
    QVERIFY(beginning.visible);
    QVERIFY(!board.card(2 * pair).visible);
    QVERIFY(board.pairLocked(pair));
    QCOMPARE(board.v1(), std::optional<qint64>(1));
    QCOMPARE(board.p1(), std::nullopt);
    QCOMPARE(board.scoreCaption(25), QStringLiteral("Так 1"));
    QCOMPARE(board.scoreCaption(26), QStringLiteral("Ні "));
    QCOMPARE(board.scoreCaption(27), QStringLiteral("Оцінка 11"));
}

void BoardTest::joinAndWrongAtOnce()
{
    BoardState board = dealtBoard(1, 3);
    board.tickTimer2();
    const Place two = board.card(2).place;
    dragTo(board, 4, two.left + 300, two.top + 50);
    dragTo(board, 1, two.left, two.top);
    board.release(1);
    QCOMPARE(board.v1(), std::optional<qint64>(1));
    QCOMPARE(board.p1(), std::optional<qint64>(1));
    QCOMPARE(board.card(1).foreColor, CardColour::Joined);
    QCOMPARE(board.card(4).foreColor, CardColour::Wrong);
    QCOMPARE(board.card(2).foreColor, CardColour::EndingResting);
    QVERIFY(board.timer2Enabled());
    QCOMPARE(board.scoreCaption(25), QStringLiteral("Так 1"));
    QCOMPARE(board.scoreCaption(26), QStringLiteral("Ні 1"));
    QCOMPARE(board.scoreCaption(27), QStringLiteral("Оцінка 5"));
}

void BoardTest::endingDroppedNearPartnerAndAnother()
{
    BoardState board = dealtBoard(1, 3);
    board.tickTimer2();
    const Place one = board.card(1).place;
    dragTo(board, 5, one.left + 200, one.top - 40);
    dragTo(board, 2, one.left, one.top);
    board.release(2);
    QVERIFY(board.pairLocked(1));
    QCOMPARE(board.card(1).foreColor, CardColour::Joined);
    QVERIFY(!board.card(2).visible);
    // Only ending cards turn red: here the dropped one, hidden by its own join.
    QCOMPARE(board.card(2).foreColor, CardColour::Wrong);
    QCOMPARE(board.card(5).foreColor, CardColour::Beginning);
    QCOMPARE(board.p1(), std::optional<qint64>(1));
}

void BoardTest::threeWrongCards()
{
    BoardState board = dealtBoard(1, 3);
    board.tickTimer2();
    const float left = 5000;
    const float top = 20000;
    dragTo(board, 4, left - 900, top);
    dragTo(board, 6, left + 900, top + 90);
    dragTo(board, 8, left, top - 90);
    dragTo(board, 10, left + 1000, top); // just out of reach
    dragTo(board, 3, left - 500, top + 10); // same column: never compared
    dragTo(board, 1, left, top);
    board.release(1);
    QCOMPARE(board.p1(), std::optional<qint64>(3));
    QCOMPARE(board.v1(), std::nullopt);
    for (int n : {4, 6, 8})
        QCOMPARE(board.card(n).foreColor, CardColour::Wrong);
    QCOMPARE(board.card(10).foreColor, CardColour::EndingResting);
    QCOMPARE(board.scoreCaption(25), QStringLiteral("Так "));
    QCOMPARE(board.scoreCaption(26), QStringLiteral("Ні 3"));
    QCOMPARE(board.scoreCaption(27), QStringLiteral("Оцінка 0"));
}

void BoardTest::dropNearNothing()
{
    BoardState board = dealtBoard(1, 3);
    board.tickTimer2();
    dragTo(board, 1, 30000, 30000);
    dragTo(board, 3, 30500, 30050); // near, but in the same column
    board.release(1);
    board.release(3);
    QVERIFY(!board.timer2Enabled());
    QVERIFY(!board.v1() && !board.p1());
    for (int label = 25; label <= 27; ++label)
        QCOMPARE(board.scoreCaption(label), QStringLiteral("+"));
}

void BoardTest::clickOnWrongCardCountsAgain()
{
    BoardState board = dealtBoard(1, 3);
    const Place four = board.card(4).place;
    dragTo(board, 1, four.left, four.top);
    board.release(1);
    board.press(1, RightButton, 5, 5);
    board.release(1);
    board.press(1, LeftButton, 5, 5);
    board.release(1);
    QCOMPARE(board.p1(), std::optional<qint64>(3));
    QCOMPARE(board.scoreCaption(26), QStringLiteral("Ні 3"));
}

void BoardTest::joinedPairStaysJoined_data()
{
    QTest::addColumn<int>("pair");
    for (int pair : {1, 2, 3, 4, 5, 6, 12})
        QTest::addRow("pair %d", pair) << pair;
}

void BoardTest::joinedPairStaysJoined()
{
    QFETCH(int, pair);
    BoardState board = dealtBoard(1, 3);
    const int beginning = 2 * pair - 1;
    const int ending = 2 * pair;
    const Place target = board.card(ending).place;
    dragTo(board, beginning, target.left, target.top);
    board.release(beginning);
    const QString sentence = board.card(beginning).caption;

    // The green sentence can still be dragged, away and back onto its hidden ending.
    dragTo(board, beginning, 20000, 20000);
    QVERIFY(board.pairLocked(pair));
    QCOMPARE(board.card(beginning).place.left, 20000.f);
    dragTo(board, beginning, target.left + 10, target.top + 10);
    board.release(beginning);
    QCOMPARE(board.card(beginning).caption, sentence);
    QCOMPARE(board.v1(), std::optional<qint64>(1));
    QVERIFY(board.pairLocked(pair));
}

void BoardTest::hiddenCardIsNoTarget()
{
    BoardState board = dealtBoard(1, 3);
    board.tickTimer2();
    const Place two = board.card(2).place;
    dragTo(board, 1, two.left, two.top);
    board.release(1);
    QVERIFY(!board.card(2).visible);

    // Where the hidden ending lies there is nothing to see, so nothing to miss.
    dragTo(board, 3, two.left + 100, two.top + 10);
    board.release(3);
    QCOMPARE(board.p1(), std::nullopt);
    QCOMPARE(board.card(2).foreColor, CardColour::EndingResting);
    QVERIFY(!board.timer2Enabled());
    QCOMPARE(board.scoreCaption(26), QStringLiteral("Ні "));
}

// Where a finger lifts Label1 against its ending Label2, and what the drop then counts.
enum class Counted { Join, Wrong, Nothing };
Q_DECLARE_METATYPE(Counted)

void BoardTest::fingerDropLandsOnTheRow_data()
{
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("across");
    QTest::addColumn<double>("rows");
    QTest::addColumn<Counted>("counted");
    // The design's window, pitch 505.83 twips, and a tall one, pitch 1000. Left order 1 puts
    // Label1 in row 1, right order 3 Label2 in row 10, Label10 in row 11, Label12 in row 9 and
    // Label8 in row 12, the lowest.
    for (float height : {11070.f, RoundHeight}) {
        const QByteArray at = QByteArray::number(height);
        QTest::addRow("on the row, %s", at.data()) << height << 0.f << 0.0 << Counted::Join;
        QTest::addRow("a finger's width low, %s", at.data()) << height << 300.f << 0.3 << Counted::Join;
        QTest::addRow("a finger's width high, %s", at.data()) << height << -300.f << -0.3 << Counted::Join;
        QTest::addRow("just inside half a row, %s", at.data()) << height << 0.f << 0.49 << Counted::Join;
        QTest::addRow("over half a row below the lowest, %s", at.data()) << height << 0.f << 2.6 << Counted::Nothing;
        QTest::addRow("nearer the next row, %s", at.data()) << height << 0.f << 0.6 << Counted::Wrong;
        QTest::addRow("nearer the row above, %s", at.data()) << height << 0.f << -0.7 << Counted::Wrong;
        QTest::addRow("just inside the reach across, %s", at.data()) << height << 999.f << 0.2 << Counted::Join;
        QTest::addRow("out of reach across, %s", at.data()) << height << 1000.f << 0.2 << Counted::Nothing;
        QTest::addRow("out of reach leftward, %s", at.data()) << height << -1000.f << 0.0 << Counted::Nothing;
    }
}

void BoardTest::fingerDropLandsOnTheRow()
{
    QFETCH(float, height);
    QFETCH(float, across);
    QFETCH(double, rows);
    QFETCH(Counted, counted);
    const double pitch = (double(height) - 5000) / 12;
    BoardState finger = dealtBoard(1, 3, height);
    const Place two = finger.card(2).place;
    const Place lifted = {two.left + across, float(two.top + rows * pitch)};
    BoardState mouse = finger;
    dragTo(finger, 1, lifted.left, lifted.top);
    finger.releaseTouch(1);
    dragTo(mouse, 1, lifted.left, lifted.top);
    mouse.release(1);

    switch (counted) {
    case Counted::Join:
        QCOMPARE(finger.v1(), std::optional<qint64>(1));
        QCOMPARE(finger.p1(), std::nullopt);
        QVERIFY(finger.pairLocked(1));
        QCOMPARE(finger.card(1).place.top, two.top);
        break;
    case Counted::Wrong: {
        // Laid on the nearer ending, which turns red; the card stays where it was laid.
        const int wrong = rows > 0 ? 10 : 12;
        QCOMPARE(finger.v1(), std::nullopt);
        QCOMPARE(finger.p1(), std::optional<qint64>(1));
        QCOMPARE(finger.card(wrong).foreColor, CardColour::Wrong);
        QCOMPARE(finger.card(1).place.top, finger.card(wrong).place.top);
        break;
    }
    case Counted::Nothing:
        QCOMPARE(finger.v1(), std::nullopt);
        QCOMPARE(finger.p1(), std::nullopt);
        QCOMPARE(finger.card(1).place.top, lifted.top);
        break;
    }
    QCOMPARE(finger.card(1).place.left, lifted.left);
    QCOMPARE(finger.trackedPosition(1).top, finger.card(1).place.top);
    // The mouse keeps the exact rule: a finger's miss is no join for it.
    const bool mouseJoins = std::abs(rows * pitch) < 100 && std::abs(across) < 1000;
    QCOMPARE(mouse.v1().has_value(), mouseJoins);
    QCOMPARE(mouse.card(1).place.top, lifted.top);
}

void BoardTest::joinedSentenceEndsOnTheBoard_data()
{
    QTest::addColumn<int>("dropped");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("left");
    // Label1 dropped 300 twips right of Label2 (Left 8000) stands at 8300; Label2 dropped on
    // Label1 (Left 1000) leaves the sentence at 1000.
    QTest::newRow("fits from the endings' column") << 1 << 6625.f << 8300.f;
    QTest::newRow("ends past the edge") << 1 << 8000.f << 6925.f;
    QTest::newRow("far past the edge") << 1 << 12000.f << 2925.f;
    QTest::newRow("wider than the board") << 1 << 16000.f << 0.f;
    QTest::newRow("fits from the beginnings' column") << 2 << 13925.f << 1000.f;
    QTest::newRow("from the beginnings' column, past the edge") << 2 << 14000.f << 925.f;
}

void BoardTest::joinedSentenceEndsOnTheBoard()
{
    QFETCH(int, dropped);
    QFETCH(float, width);
    QFETCH(float, left);
    BoardState board = dealtBoard(1, 3);
    QList<int> measured;
    board.setCaptionWidth([&measured, width](int n, const QString &) {
        measured << n;
        return width;
    });
    const Place target = board.card(dropped == 1 ? 2 : 1).place;
    dragTo(board, dropped, target.left + (dropped == 1 ? 300 : 0), target.top + 50);
    const float top = board.card(dropped).place.top;
    const Place three = board.card(3).place;
    board.release(dropped);

    QVERIFY(board.pairLocked(1));
    QCOMPARE(measured, QList<int>{1});
    QCOMPARE(board.card(1).place.left, left);
    QCOMPARE(board.card(1).place.top, dropped == 1 ? top : target.top);
    QCOMPARE(board.trackedPosition(1).left, left);
    QCOMPARE(board.trackedPosition(1).top, board.card(1).place.top);
    for (int pair = 2; pair <= 12; ++pair)
        QVERIFY(!board.pairLocked(pair));
    QCOMPARE(board.card(3).place.left, three.left);
    QCOMPARE(board.v1(), std::optional<qint64>(1));
    // A sentence is measured only as it is joined; a drop that joins nothing moves nothing.
    dragTo(board, 5, 7000, 7000);
    board.release(5);
    QCOMPARE(measured, QList<int>{1});
    QCOMPARE(board.card(5).place.left, 7000.f);
}

void BoardTest::movedSentenceIsJudgedWhereDropped()
{
    // Label4 lies 1300 twips left of where Label1 is dropped onto Label2, out of reach; the
    // sentence then moves left to end on the board, right beside Label4. That counts nothing.
    BoardState board = dealtBoard(1, 3);
    board.setCaptionWidth([](int, const QString &) { return 8000.f; });
    const Place two = board.card(2).place;
    dragTo(board, 4, 7000, two.top + 50);
    board.release(4);
    dragTo(board, 1, 8300, two.top + 50);
    board.release(1);
    QCOMPARE(board.card(1).place.left, 6925.f);
    QCOMPARE(board.v1(), std::optional<qint64>(1));
    QCOMPARE(board.p1(), std::nullopt);
    QCOMPARE(board.card(4).foreColor, CardColour::EndingDesign);
}

void BoardTest::endingNearGreenSentenceIsWrong()
{
    BoardState board = dealtBoard(1, 3);
    const Place two = board.card(2).place;
    dragTo(board, 1, two.left, two.top);
    board.release(1);
    const Place one = board.card(1).place;
    dragTo(board, 6, one.left + 20, one.top + 20);
    board.release(6);
    QCOMPARE(board.card(6).foreColor, CardColour::Wrong);
    QCOMPARE(board.p1(), std::optional<qint64>(1));
    QCOMPARE(board.scoreCaption(27), QStringLiteral("Оцінка 5"));
}

void BoardTest::marks_data()
{
    QTest::addColumn<int>("joins");
    QTest::addColumn<int>("wrongs");
    QTest::addColumn<qint64>("mark");
    QTest::newRow("no join, 1 wrong") << 0 << 1 << qint64(0);
    QTest::newRow("1, 0") << 1 << 0 << qint64(11);
    QTest::newRow("12, 0") << 12 << 0 << qint64(11);
    QTest::newRow("12, 1") << 12 << 1 << qint64(10);
    QTest::newRow("7, 4") << 7 << 4 << qint64(7);
    QTest::newRow("6, 6") << 6 << 6 << qint64(5);
    QTest::newRow("2, 9") << 2 << 9 << qint64(2);
    QTest::newRow("1, 10") << 1 << 10 << qint64(1);
    QTest::newRow("1, 11") << 1 << 11 << qint64(0);
}

void BoardTest::marks()
{
    QFETCH(int, joins);
    QFETCH(int, wrongs);
    QFETCH(qint64, mark);
    const auto count = [](int n, qint64 scale) {
        return n ? std::optional<qint64>(n * scale) : std::nullopt;
    };
    QCOMPARE(BoardState::mark(count(joins, 1), count(wrongs, 1)), mark);
    // Counts far beyond 16 bits keep the same ratio and so the same mark.
    QCOMPARE(BoardState::mark(count(joins, 100000), count(wrongs, 100000)), mark);
}

void BoardTest::timer2RestsEndingCards()
{
    BoardState board = dealtBoard(1, 3);
    QVERIFY(board.timer2Enabled());
    QCOMPARE(board.card(2).foreColor, CardColour::EndingDesign);
    board.tickTimer2();
    QVERIFY(!board.timer2Enabled());
    for (int n = 2; n <= 24; n += 2)
        QCOMPARE(board.card(n).foreColor, CardColour::EndingResting);

    // Two wrong drops in a row go back to rest at the same tick, hidden cards included.
    const Place two = board.card(2).place;
    dragTo(board, 1, two.left, two.top);
    board.release(1);
    const Place four = board.card(4).place;
    dragTo(board, 5, four.left, four.top);
    board.release(5);
    const Place six = board.card(6).place;
    dragTo(board, 7, six.left, six.top - 50);
    board.release(7);
    QCOMPARE(board.card(4).foreColor, CardColour::Wrong);
    QCOMPARE(board.card(6).foreColor, CardColour::Wrong);
    QVERIFY(board.timer2Enabled());
    board.tickTimer2();
    for (int n = 2; n <= 24; n += 2)
        QCOMPARE(board.card(n).foreColor, CardColour::EndingResting);
    QCOMPARE(board.card(1).foreColor, CardColour::Joined);
    QCOMPARE(board.card(5).foreColor, CardColour::Beginning);
}

// Left order 1 and right order 3 as they stand on the screen, top to bottom.
const QList<int> ScreenOrder13 = {1, 9, 3, 21, 5, 7, 19, 11, 13, 23, 15, 17,
                                  24, 16, 22, 4, 20, 18, 6, 14, 12, 2, 10, 8};

// Tab until card n has the focus; false if the walk never meets it.
bool tabTo(BoardState &board, int n)
{
    for (int step = 0; step < 24 && board.focusedCard() != n; ++step)
        board.focusNext();
    return board.focusedCard() == n;
}

// Picks card n up from the keyboard and drops it onto card target; a joined sentence, which
// the walk passes by, is pressed as a screen reader presses it.
bool keyboardDrop(BoardState &board, int n, int target)
{
    if (!tabTo(board, n))
        return false;
    board.activate();
    if (board.pickedCard() != n)
        return false;
    if (board.joinedSentence(target)) {
        board.activate(target);
        return true;
    }
    if (!tabTo(board, target))
        return false;
    board.activate();
    return true;
}

void BoardTest::keyboardWalksTheScreenOrder()
{
    BoardState undealt;
    undealt.load(sentences());
    QVERIFY(undealt.screenOrder().isEmpty());
    undealt.focusNext();
    undealt.focusCard(1);
    undealt.activate();
    QCOMPARE(undealt.focusedCard(), 0);
    QCOMPARE(undealt.pickedCard(), 0);

    BoardState board = dealtBoard(1, 3);
    QCOMPARE(board.screenOrder(), ScreenOrder13);
    QCOMPARE(board.focusedCard(), 1);
    QList<int> walked;
    for (int step = 0; step < 24; ++step) {
        walked << board.focusedCard();
        board.focusNext();
    }
    QCOMPARE(walked, ScreenOrder13);
    QCOMPARE(board.focusedCard(), 1);
    board.focusPrevious();
    QCOMPARE(board.focusedCard(), 8);
    board.focusPrevious();
    QCOMPARE(board.focusedCard(), 10);

    // A moved card is met where it lies now: Label17 dragged from row 12 to above row 1.
    dragTo(board, 17, 1000, 10);
    QCOMPARE(board.screenOrder().mid(0, 3), (QList<int>{17, 1, 9}));
    // Cards at one height go from left to right.
    dragTo(board, 15, 900, 10);
    QCOMPARE(board.screenOrder().mid(0, 3), (QList<int>{15, 17, 1}));
    QCOMPARE(board.screenOrder().size(), 24);
}

void BoardTest::arrowKeys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("to");
    QTest::newRow("down") << 1 << "D" << 9;
    QTest::newRow("down twice, up") << 1 << "DDU" << 9;
    QTest::newRow("up at the top stays") << 1 << "U" << 1;
    QTest::newRow("down at the bottom stays") << 17 << "D" << 17;
    QTest::newRow("right: the ending at the same height") << 3 << "R" << 22;
    QTest::newRow("left back") << 22 << "L" << 3;
    QTest::newRow("left in the left column stays") << 3 << "L" << 3;
    QTest::newRow("right in the right column stays") << 2 << "R" << 2;
    QTest::newRow("down in the right column") << 24 << "DD" << 22;
    QTest::newRow("right from the bottom") << 17 << "R" << 8;
}

void BoardTest::arrowKeys()
{
    QFETCH(int, from);
    QFETCH(QString, keys);
    QFETCH(int, to);
    BoardState board = dealtBoard(1, 3);
    board.focusCard(from);
    for (QChar key : keys) {
        if (key == u'U')
            board.focusUp();
        else if (key == u'D')
            board.focusDown();
        else if (key == u'L')
            board.focusLeft();
        else
            board.focusRight();
    }
    QCOMPARE(board.focusedCard(), to);
}

void BoardTest::pickAndPutDown()
{
    BoardState board = dealtBoard(1, 3);
    board.tickTimer2();
    std::array<Place, 25> before;
    for (int n = 1; n <= 24; ++n)
        before[n] = board.card(n).place;

    board.activate();
    QCOMPARE(board.pickedCard(), 1);
    board.putDown();
    QCOMPARE(board.pickedCard(), 0);
    QCOMPARE(board.focusedCard(), 1);

    // Space on the picked card puts it down; on a card of its own column it picks that one.
    board.activate();
    board.activate();
    QCOMPARE(board.pickedCard(), 0);
    board.activate();
    board.focusDown();
    board.activate();
    QCOMPARE(board.pickedCard(), 9);
    board.focusRight();
    board.focusRight();
    QCOMPARE(board.focusedCard(), 16);
    board.putDown();
    board.activate();
    QCOMPARE(board.pickedCard(), 16);
    board.putDown();

    for (int n = 1; n <= 24; ++n) {
        QCOMPARE(board.card(n).place.left, before[n].left);
        QCOMPARE(board.card(n).place.top, before[n].top);
    }
    QVERIFY(!board.v1() && !board.p1());
    QVERIFY(!board.timer2Enabled());
    QCOMPARE(board.scoreCaption(26), QStringLiteral("+"));
}

void BoardTest::keyboardDropIsARelease_data()
{
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("joins");
    QTest::addColumn<int>("red");
    // Where the focus goes: on from the sentence to the next card still open, or back to the
    // card dropped wrong.
    QTest::addColumn<int>("focus");
    QTest::newRow("beginning onto its ending") << 1 << 2 << true << 0 << 10;
    QTest::newRow("ending onto its beginning") << 4 << 3 << true << 0 << 21;
    QTest::newRow("Label23 onto Label24") << 23 << 24 << true << 0 << 16;
    QTest::newRow("Label24 onto Label23") << 24 << 23 << true << 0 << 15;
    QTest::newRow("beginning onto another ending") << 3 << 6 << false << 6 << 3;
    QTest::newRow("ending onto another beginning") << 6 << 3 << false << 6 << 6;
}

void BoardTest::keyboardDropIsARelease()
{
    QFETCH(int, picked);
    QFETCH(int, target);
    QFETCH(bool, joins);
    QFETCH(int, red);
    QFETCH(int, focus);
    // Height 12 * 1000.5 + 5000 puts the dealt rows on half twips, which Label24 rounds.
    BoardState board = dealtBoard(1, 3, 17006);
    board.tickTimer2();
    // A join leaves the card on its partner; a wrong pair sends it back where it was picked up,
    // so that neither caption hides the other.
    const Place place = joins ? board.card(target).place : board.card(picked).place;
    QVERIFY(keyboardDrop(board, picked, target));

    QCOMPARE(board.card(picked).place.left, place.left);
    QCOMPARE(board.card(picked).place.top, place.top);
    QCOMPARE(board.trackedPosition(picked).top, picked == 24 ? std::nearbyint(place.top) : place.top);
    QCOMPARE(board.pickedCard(), 0);
    const int beginning = picked % 2 ? picked : target;
    const int pair = (beginning + 1) / 2;
    QCOMPARE(board.pairLocked(pair), joins);
    if (joins) {
        QCOMPARE(board.card(beginning).caption, QStringLiteral("початок %1 - кінець %1").arg(pair));
        QVERIFY(!board.card(beginning + 1).visible);
        QCOMPARE(board.focusedCard(), focus);
        QCOMPARE(board.scoreCaption(25), QStringLiteral("Так 1"));
        QCOMPARE(board.scoreCaption(27), QStringLiteral("Оцінка 11"));
        QVERIFY(!board.timer2Enabled());
    } else {
        QCOMPARE(board.card(red).foreColor, CardColour::Wrong);
        QCOMPARE(board.focusedCard(), focus);
        QCOMPARE(board.scoreCaption(26), QStringLiteral("Ні 1"));
        QCOMPARE(board.scoreCaption(27), QStringLiteral("Оцінка 0"));
        QVERIFY(board.timer2Enabled());
    }
}

void BoardTest::keyboardAndMouseScoreAlike()
{
    // The same moves, once dragged and once from the keyboard: a join from each side, wrong
    // drops from each side, a join beside a wrong card, and an ending dropped on a green
    // sentence. A dragged card that joins nothing is dragged back where it was, as the keyboard
    // takes it back.
    const QList<std::pair<int, int>> moves = {{1, 2}, {3, 6}, {6, 5}, {7, 4}, {8, 1}, {10, 9},
                                              {11, 12}, {14, 13}};
    BoardState dragged = dealtBoard(2, 4);
    BoardState keyed = dealtBoard(2, 4);
    for (const auto &[n, target] : moves) {
        const Place from = dragged.card(n).place;
        const Place place = dragged.card(target).place;
        dragTo(dragged, n, place.left, place.top);
        dragged.release(n);
        if (dragged.card(target).visible && dragged.card(n).visible)
            dragTo(dragged, n, from.left, from.top);
        QVERIFY(keyboardDrop(keyed, n, target));
    }
    QVERIFY(keyed.v1() && keyed.p1());
    QCOMPARE(keyed.v1(), dragged.v1());
    QCOMPARE(keyed.p1(), dragged.p1());
    QCOMPARE(keyed.timer2Enabled(), dragged.timer2Enabled());
    for (int label = 25; label <= 27; ++label)
        QCOMPARE(keyed.scoreCaption(label), dragged.scoreCaption(label));
    for (int n = 1; n <= 24; ++n) {
        QCOMPARE(keyed.card(n).caption, dragged.card(n).caption);
        QCOMPARE(keyed.card(n).visible, dragged.card(n).visible);
        QCOMPARE(keyed.card(n).foreColor, dragged.card(n).foreColor);
        QCOMPARE(keyed.card(n).place.left, dragged.card(n).place.left);
        QCOMPARE(keyed.card(n).place.top, dragged.card(n).place.top);
        QCOMPARE(keyed.trackedPosition(n).top, dragged.trackedPosition(n).top);
        QCOMPARE(keyed.pairLocked((n + 1) / 2), dragged.pairLocked((n + 1) / 2));
    }
}

void BoardTest::hiddenCardLosesFocusAndPick()
{
    BoardState board = dealtBoard(1, 3);
    // Label2 stands between Label12 and Label10 on the screen.
    board.focusCard(2);
    board.activate();
    QCOMPARE(board.pickedCard(), 2);
    const Place two = board.card(2).place;
    dragTo(board, 1, two.left, two.top);
    board.release(1);
    QVERIFY(!board.card(2).visible);
    QCOMPARE(board.focusedCard(), 10);
    QCOMPARE(board.pickedCard(), 0);
    QVERIFY(!board.screenOrder().contains(2));
    board.focusCard(2);
    QCOMPARE(board.focusedCard(), 10);
    board.activate(2);
    QCOMPARE(board.pickedCard(), 0);

    // The last card of the order hands the focus round to the first, Label9 now that the
    // green Label1 lies at row 10.
    board.focusCard(8);
    const Place eight = board.card(8).place;
    dragTo(board, 7, eight.left, eight.top);
    board.release(7);
    QCOMPARE(board.screenOrder().first(), 9);
    QCOMPARE(board.focusedCard(), 9);
}

void BoardTest::descriptions()
{
    BoardState board = dealtBoard(1, 3);
    board.tickTimer2();
    QCOMPARE(description(board, 1), QStringLiteral("початок речення"));
    QCOMPARE(description(board, 2), QStringLiteral("закінчення речення"));
    board.activate(5);
    board.focusNext();
    QCOMPARE(description(board, 5), QStringLiteral("початок речення, картку піднято"));
    board.activate(4);
    board.focusNext();
    QCOMPARE(description(board, 5), QStringLiteral("початок речення, неправильна пара"));
    QCOMPARE(description(board, 4), QStringLiteral("закінчення речення, неправильна пара"));
    // The mistake is spoken while the ending stays red.
    board.tickTimer2();
    QCOMPARE(description(board, 5), QStringLiteral("початок речення"));
    QCOMPARE(description(board, 4), QStringLiteral("закінчення речення"));

    board.activate(2);
    board.activate(1);
    board.focusNext();
    QCOMPARE(description(board, 1), QStringLiteral("складене речення"));
}

void BoardTest::reports_data()
{
    // Keys on a board dealt in orders 1 and 3 (Label1 and Label9 at the top of the left column):
    // T Tab, S Space, E Escape; then the card told of, what was done and the words.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("card");
    QTest::addColumn<ReportKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("first pick-up, with what to do next")
            << "S" << 1 << ReportKind::PickedUp
            << "картку піднято. Обери закінчення й натисни пропуск; Escape кладе картку назад.";
    QTest::newRow("second pick-up") << "SSTS" << 9 << ReportKind::PickedUp << "картку піднято";
    QTest::newRow("another of the column")
            << "STS" << 9 << ReportKind::PickedInstead << "картку піднято, попередню покладено";
    QTest::newRow("put down again") << "SS" << 1 << ReportKind::PutDown << "картку покладено";
    QTest::newRow("Escape") << "SE" << 1 << ReportKind::PutDown << "картку покладено";
    QTest::newRow("Escape with nothing held") << "E" << 0 << ReportKind::Nothing << "";
    QTest::newRow("Tab tells nothing") << "ST" << 0 << ReportKind::Nothing << "";
}

void BoardTest::reports()
{
    QFETCH(QString, keys);
    QFETCH(int, card);
    QFETCH(ReportKind, kind);
    QFETCH(QString, text);
    BoardState board = dealtBoard(1, 3);
    int number = board.report().number;
    for (QChar key : keys) {
        if (key == u'T')
            board.focusNext();
        else if (key == u'S')
            board.activate();
        else
            board.putDown();
        QVERIFY(board.report().number > number);
        number = board.report().number;
    }
    QCOMPARE(board.report().card, card);
    QCOMPARE(board.report().kind, kind);
    QVERIFY(!board.report().verdict());
    QCOMPARE(told(board), text);
    // A report on a card is what it says of itself while it lasts.
    if (card)
        QCOMPARE(description(board, card), text);
}

void BoardTest::dropsAreToldWithTheScore()
{
    BoardState board = dealtBoard(1, 3);
    QCOMPARE(player::scoreSaid(board), QString());
    // Wrong: told on the dropped card, which has the focus again.
    QVERIFY(keyboardDrop(board, 3, 6));
    QCOMPARE(player::scoreSaid(board), QStringLiteral("Так 0, Ні 1, Оцінка 0"));
    QCOMPARE(board.report().card, 3);
    QCOMPARE(told(board), QStringLiteral("неправильна пара. Так 0, Ні 1, Оцінка 0."));
    // A join from the beginning's side: told on the sentence.
    QVERIFY(keyboardDrop(board, 1, 2));
    QCOMPARE(board.report().card, 1);
    QCOMPARE(told(board), QStringLiteral("речення складено. Так 1, Ні 1, Оцінка 5. Залишилося 11 пар."));
    // A join and a wrong card at once, by the mouse: Label4 left on Label3 beside Label21.
    board.tickTimer2();
    const Place three = board.card(3).place;
    const Place twentyOne = board.card(21).place;
    dragTo(board, 21, three.left, three.top);
    dragTo(board, 4, three.left, three.top);
    board.release(4);
    QCOMPARE(board.report().card, 3);
    QCOMPARE(told(board),
             QStringLiteral("речення складено. Неправильна пара. Так 2, Ні 2, Оцінка 5. Залишилося 10 пар."));
    dragTo(board, 21, twentyOne.left, twentyOne.top);
    board.release(21);
    // A drop near nothing tells nothing.
    dragTo(board, 5, 20000, 20000);
    board.release(5);
    QCOMPARE(board.report().card, 0);

    // The last join ends the game.
    for (int k = 3; k <= 12; ++k)
        QVERIFY(keyboardDrop(board, 2 * k, 2 * k - 1));
    QCOMPARE(board.report().card, 23);
    QCOMPARE(told(board), QStringLiteral("речення складено. Усі речення складено, гру "
                                                 "закінчено. Так 12, Ні 2, Оцінка 9."));
}

void BoardTest::joinedSentenceStaysPut()
{
    BoardState board = dealtBoard(1, 3);
    QVERIFY(keyboardDrop(board, 2, 1));
    // The focus went on; a screen reader can still come back to the sentence.
    QCOMPARE(board.focusedCard(), 9);
    board.focusCard(1);
    QCOMPARE(board.focusedCard(), 1);
    board.activate();
    QCOMPARE(board.pickedCard(), 0);
    QCOMPARE(board.report().card, 1);
    QCOMPARE(told(board), QStringLiteral("речення вже складене, його не можна підняти"));
    // Also with another beginning held: the hold stays where it was.
    QVERIFY(tabTo(board, 9));
    board.activate();
    board.activate(1);
    QCOMPARE(board.pickedCard(), 9);
    QCOMPARE(board.report().card, 1);
    QCOMPARE(board.report().kind, ReportKind::RefusedJoined);
    // A screen reader's press of it does the same.
    board.putDown();
    board.activate(1);
    QCOMPARE(board.pickedCard(), 0);
    QCOMPARE(board.v1(), 1);
    QVERIFY(!board.p1());
}

void BoardTest::joinedSentencesAreMetWhereTheyStand()
{
    BoardState board = dealtBoard(1, 3);
    // Label1 dropped on Label2 becomes a sentence in the endings' column, where Label2 stood.
    QVERIFY(keyboardDrop(board, 1, 2));
    QList<int> order = ScreenOrder13;
    order.removeOne(1);
    order.replace(order.indexOf(2), 1);
    QCOMPARE(board.screenOrder(), order);
    // A screen reader meets it there; Up, Down, Left and Right go from there by that column.
    board.focusCard(1);
    board.focusUp();
    QCOMPARE(board.focusedCard(), 12);
    board.focusCard(1);
    board.focusDown();
    QCOMPARE(board.focusedCard(), 10);
    board.focusCard(1);
    board.focusLeft();
    QCOMPARE(board.focusedCard(), 23);
    // Of Label12 and Label10, one row above and one below, the upper one: the sentence between
    // them is passed by.
    board.focusRight();
    QCOMPARE(board.focusedCard(), 12);
    // Label4 dropped on Label3 leaves the sentence in the beginnings' column.
    QVERIFY(keyboardDrop(board, 4, 3));
    order.removeOne(4);
    QCOMPARE(board.screenOrder(), order);
}

void BoardTest::walkPassesJoinedSentences()
{
    // A whole game by Tab and Space, half of it from the endings' side: no step of the walk
    // lands on a sentence already joined, which stays on the board where it stands.
    BoardState board = dealtBoard(1, 3);
    for (int k = 1; k <= 12; ++k) {
        const int picked = k % 2 ? 2 * k - 1 : 2 * k;
        const int target = k % 2 ? 2 * k : 2 * k - 1;
        for (int n : {picked, target}) {
            for (int step = 0; step < 24 && board.focusedCard() != n; ++step) {
                board.focusNext();
                QVERIFY(!board.joinedSentence(board.focusedCard()));
            }
            QCOMPARE(board.focusedCard(), n);
            board.activate();
        }
        QVERIFY(board.joinedSentence(2 * k - 1));
        QCOMPARE(board.screenOrder().size(), 24 - k);
        // Once the game is over, the walk reads the sentences again.
        QCOMPARE(board.walkOrder().size(), k < 12 ? 24 - 2 * k : 12);
        for (int n : board.walkOrder())
            QVERIFY(n == board.focusedCard() || !board.joinedSentence(n) || k == 12);
        // The focus went on to a card still open; after the last join it stays with the sentence.
        QCOMPARE(board.joinedSentence(board.focusedCard()), k == 12);
    }
    QCOMPARE(board.focusedCard(), 23);
    QCOMPARE(board.v1(), 12);
    QVERIFY(!board.p1());
    board.focusNext();
    QCOMPARE(board.focusedCard(), board.screenOrder().value((board.screenOrder().indexOf(23) + 1) % 12));

    // Shift+Tab and the arrows pass them by as well: with Label1 and Label9, the two top cards
    // of the left column, joined, the walk back from Label3 goes round to the bottom of the
    // right column, and Up stays on Label3.
    BoardState other = dealtBoard(1, 3);
    QVERIFY(keyboardDrop(other, 1, 2));
    QVERIFY(keyboardDrop(other, 9, 10));
    other.focusCard(3);
    other.focusUp();
    QCOMPARE(other.focusedCard(), 3);
    other.focusPrevious();
    QCOMPARE(other.focusedCard(), 8);
}

void BoardTest::focusGoesOnFromAJoin_data()
{
    // On a board dealt in orders 1 and 3: the card that has the focus, the card dragged by the
    // mouse onto its partner, and where the focus is then.
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("after");
    // The sentence lies where the dragged card was let go; the focus goes on from there.
    QTest::newRow("the dragged beginning had it") << 1 << 1 << 10;
    QTest::newRow("the beginning dragged onto had it") << 1 << 2 << 9;
    QTest::newRow("the ending dragged onto had it") << 2 << 1 << 10;
    QTest::newRow("the dragged ending had it") << 2 << 2 << 9;
    QTest::newRow("a card not in the pair keeps it") << 9 << 2 << 9;
}

void BoardTest::focusGoesOnFromAJoin()
{
    QFETCH(int, focused);
    QFETCH(int, dragged);
    QFETCH(int, after);
    BoardState board = dealtBoard(1, 3);
    board.focusCard(focused);
    const Place onto = board.card(dragged % 2 ? dragged + 1 : dragged - 1).place;
    dragTo(board, dragged, onto.left, onto.top);
    board.release(dragged);
    QVERIFY(board.pairLocked(1));
    QCOMPARE(board.focusedCard(), after);
}

void BoardTest::pairsLeftAreSaid_data()
{
    QTest::addColumn<int>("joins");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 join") << 1 << "речення складено. Так 1, Ні 0, Оцінка 11. Залишилося 11 пар.";
    QTest::newRow("7 joins") << 7 << "речення складено. Так 7, Ні 0, Оцінка 11. Залишилося 5 пар.";
    QTest::newRow("8 joins") << 8 << "речення складено. Так 8, Ні 0, Оцінка 11. Залишилося 4 пари.";
    QTest::newRow("10 joins") << 10 << "речення складено. Так 10, Ні 0, Оцінка 11. Залишилося 2 пари.";
    QTest::newRow("11 joins") << 11 << "речення складено. Так 11, Ні 0, Оцінка 11. Залишилася 1 пара.";
    QTest::newRow("12 joins")
            << 12 << "речення складено. Усі речення складено, гру закінчено. Так 12, Ні 0, Оцінка 11.";
}

void BoardTest::pairsLeftAreSaid()
{
    QFETCH(int, joins);
    QFETCH(QString, text);
    BoardState board = dealtBoard(1, 3);
    for (int k = 1; k <= joins; ++k)
        QVERIFY(keyboardDrop(board, 2 * k - 1, 2 * k));
    QCOMPARE(board.pairsLeft(), 12 - joins);
    QCOMPARE(told(board), text);
    QVERIFY(board.report().verdict());
    // Said once, first: the card the focus went on to does not say it again.
    QVERIFY(!description(board, board.focusedCard()).contains(QStringLiteral("речення складено")));
}

void BoardTest::targetsOfferThemselvesOncePerHold()
{
    BoardState board = dealtBoard(1, 3);
    const QString offer = QStringLiteral(", покласти сюди");
    // Nothing held: no card offers itself.
    QVERIFY(tabTo(board, 24));
    QCOMPARE(description(board, 24), QStringLiteral("закінчення речення"));
    QVERIFY(tabTo(board, 1));
    board.activate();
    // The cards of the held card's own column do not offer themselves; each ending does, the
    // first time the focus comes to it, and only while it has the focus.
    board.focusNext();
    QCOMPARE(description(board, 9), QStringLiteral("початок речення"));
    QVERIFY(tabTo(board, 24));
    QCOMPARE(description(board, 24), QStringLiteral("закінчення речення") + offer);
    board.focusNext();
    QCOMPARE(description(board, 16), QStringLiteral("закінчення речення") + offer);
    QCOMPARE(description(board, 24), QStringLiteral("закінчення речення"));
    board.focusPrevious();
    QCOMPARE(description(board, 24), QStringLiteral("закінчення речення"));
    // A new hold offers them again; a put-down takes the offer away.
    board.focusCard(1);
    board.activate();
    board.activate();
    QCOMPARE(board.pickedCard(), 1);
    board.focusCard(24);
    QCOMPARE(description(board, 24), QStringLiteral("закінчення речення") + offer);
    board.putDown();
    QCOMPARE(description(board, 24), QStringLiteral("закінчення речення"));
}

QTEST_GUILESS_MAIN(BoardTest)
#include "tst_boardstate.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "boardstate.h"

#include "randomsource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Row (1..12) of slot k (index k-1) in each of the four orders of a column (index z-1).
constexpr int LeftRows[12][4] = {
    {1, 4, 9, 6},   {3, 7, 10, 7}, {5, 11, 8, 4}, {6, 12, 7, 10}, {2, 9, 2, 9},  {8, 8, 5, 8},
    {9, 2, 1, 2},   {11, 5, 11, 11}, {12, 6, 12, 12}, {7, 3, 6, 3}, {4, 1, 4, 5}, {10, 10, 3, 1},
};
constexpr int RightRows[12][4] = {
    {3, 1, 10, 10}, {4, 5, 4, 1}, {6, 3, 7, 3}, {12, 12, 12, 6}, {11, 11, 11, 5}, {1, 2, 9, 2},
    {5, 8, 8, 8},   {2, 9, 2, 9}, {7, 10, 6, 12}, {8, 4, 5, 11}, {10, 7, 3, 7},  {9, 6, 1, 4},
};

constexpr float BeginningColumnLeft = 1000;
constexpr float EndingColumnLeft = 8000;
constexpr double HeightKeptClear = 5000;
// Cards left of this stand in the beginnings' column on the screen, the others in the endings'.
constexpr float ColumnDivide = (BeginningColumnLeft + EndingColumnLeft) / 2;
constexpr double HorizontalReach = 1000;
constexpr double VerticalReach = 100;

// Design places of the cards before the deal (index n-1 for card n).
constexpr Place DesignPlaces[24] = {
    {1800, 240},  {7920, 4200}, {1365, 840},  {7365, 600},  {1200, 1800}, {8325, 960},
    {2085, 2040}, {7920, 1800}, {1680, 2760}, {7950, 2160}, {2160, 3360}, {8040, 3120},
    {2040, 4080}, {8040, 3840}, {2040, 4560}, {7950, 4680}, {2190, 5040}, {7920, 5280},
    {1560, 5520}, {7560, 6000}, {2190, 6120}, {8280, 5640}, {3600, 5640}, {9240, 6000},
};

int pairOf(int n)
{
    return (n + 1) / 2;
}

int partnerOf(int n)
{
    return BoardState::isBeginning(n) ? n + 1 : n - 1;
}

// A single-precision twip value stored into a 16-bit integer: nearest, halves to even, and a
// value beyond the 16-bit range (a card dragged far off a very wide screen) held at the edge.
qint16 toInt16(float value)
{
    const double rounded = std::nearbyint(double(value));
    return qint16(std::clamp(rounded, double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

QString countText(std::optional<qint64> count)
{
    return count ? QString::number(*count) : QString();
}

} // namespace

BoardState::BoardState()
{
    for (int n = 1; n <= CardCount; ++n) {
        m_cards[n].place = DesignPlaces[n - 1];
        m_cards[n].foreColor = isBeginning(n) ? CardColour::Beginning : CardColour::EndingDesign;
    }
    m_scoreCaptions.fill(QStringLiteral("+"));
}

void BoardState::load(const QStringList &entries)
{
    for (int n = 1; n <= CardCount; ++n) {
        m_entries[n] = entries.value(n - 1);
        m_cards[n].caption = isBeginning(n) ? m_entries[n] + QStringLiteral(" - ") : m_entries[n];
    }
    m_bloktimer = 0;
}

float BoardState::dealHeight(float clientTwips)
{
    // The real frame differs by window system and theme, from none to a tall touch-friendly
    // title bar; counted in, it would push the lower rows onto the line and the chalkboard.
    return std::min(clientTwips, DesignHeight) + FrameAllowance;
}

std::array<Place, BoardState::CardCount> BoardState::dealPlaces(float windowHeight, int leftOrder,
                                                                 int rightOrder)
{
    // The pitch stays fractional; only the product handed to a card becomes single precision.
    const double pitch = (double(windowHeight) - HeightKeptClear) / PairCount;
    std::array<Place, CardCount> places;
    for (int k = 1; k <= PairCount; ++k) {
        places[2 * k - 2] = {BeginningColumnLeft, float(LeftRows[k - 1][leftOrder - 1] * pitch)};
        places[2 * k - 1] = {EndingColumnLeft, float(RightRows[k - 1][rightOrder - 1] * pitch)};
    }
    return places;
}

int BoardState::orderNumber(double uniform)
{
    return std::clamp(int(std::floor(uniform * 4)) + 1, 1, 4);
}

void BoardState::tickTimer1(float windowHeight, RandomSource &random)
{
    if (m_bloktimer == 1)
        return;
    for (int n = 1; n <= CardCount; ++n)
        m_cards[n].visible = true;
    m_z = orderNumber(random.uniform());
    const int leftOrder = *m_z;
    m_z = orderNumber(random.uniform());
    const auto places = dealPlaces(windowHeight, leftOrder, *m_z);
    m_pitch = (double(windowHeight) - HeightKeptClear) / PairCount;
    m_bloktimer = 1;
    for (int n = 1; n <= CardCount; ++n)
        m_cards[n].place = places[n - 1];
    withlabel();
    setFocused(screenOrder().value(0));
}

void BoardState::setCaptionWidth(std::function<float(int, const QString &)> width)
{
    m_captionWidth = std::move(width);
}

void BoardState::withlabel()
{
    recordPosition(2);
    recordPosition(1);
    for (int n = 3; n <= CardCount; ++n)
        recordPosition(n);
}

void BoardState::recordPosition(int n)
{
    const Place &place = m_cards[n].place;
    if (n == CardCount) {
        m_ll24 = toInt16(place.left);
        m_lt24 = toInt16(place.top);
    } else {
        m_ll[n] = place.left;
        m_lt[n] = place.top;
    }
}

Place BoardState::trackedPosition(int n) const
{
    if (n == CardCount)
        return {float(m_ll24), float(m_lt24)};
    return {m_ll[n].value_or(0.f), m_lt[n].value_or(0.f)};
}

void BoardState::press(int n, int button, float x, float y)
{
    if (button != LeftButton || !m_cards[n].visible)
        return;
    tell(0, ReportKind::Nothing);
    m_downX = x;
    m_downY = y;
}

void BoardState::move(int n, int buttons, float x, float y)
{
    if (buttons != LeftButton || !m_cards[n].visible)
        return;
    Place &place = m_cards[n].place;
    // Single precision throughout, the sum rounded before the anchor is taken off.
    const float leftSum = place.left + x;
    place.left = leftSum - m_downX.value_or(0.f);
    const float topSum = place.top + y;
    place.top = topSum - m_downY.value_or(0.f);
    recordPosition(n);
}

bool BoardState::pairLocked(int pair) const
{
    if (pair == PairCount)
        return m_l23bloc == 1;
    return m_lbloc[2 * pair - 1] == 1;
}

void BoardState::setLock(int pair)
{
    if (pair == PairCount)
        m_l23bloc = 1;
    else
        m_lbloc[2 * pair - 1] = 1;
}

bool BoardState::near(int a, int b) const
{
    const Place pa = trackedPosition(a);
    const Place pb = trackedPosition(b);
    return std::abs(double(pa.left) - double(pb.left)) < HorizontalReach
            && std::abs(double(pa.top) - double(pb.top)) < VerticalReach;
}

void BoardState::release(int n)
{
    const int pair = pairOf(n);
    if (!m_cards[n].visible || pairLocked(pair))
        return;
    const bool allJoinedBefore = allJoined();
    const bool joined = near(n, partnerOf(n));
    if (joined)
        join(pair);
    const bool missed = countWrongPairs(n);
    if (joined || missed)
        prover();
    if (missed)
        m_missed[n] = true;
    // Judged where the card was dropped; only then may the sentence move to end on the board.
    if (joined)
        keepOnBoard(2 * pair - 1);
    tellDrop(n, joined, missed, allJoinedBefore);

    // A join may have hidden the card that had the focus or was picked up.
    if (m_picked && !m_cards[m_picked].visible)
        m_picked = 0;
    if (joined)
        focusOnFromJoined();
}

void BoardState::join(int pair)
{
    Card &beginning = m_cards[2 * pair - 1];
    Card &ending = m_cards[2 * pair];
    beginning.caption += ending.caption;
    ending.visible = false;
    beginning.foreColor = CardColour::Joined;
    setLock(pair);
    m_v1 = m_v1.value_or(0) + 1;
}

bool BoardState::countWrongPairs(int n)
{
    // Every visible card of the other column that the dropped card lies near is one wrong
    // attempt. A hidden card is not a target: the pupil cannot see it.
    bool counted = false;
    for (int other = isBeginning(n) ? 2 : 1; other <= CardCount; other += 2) {
        if (other == partnerOf(n) || !m_cards[other].visible || !near(n, other))
            continue;
        m_timer2Enabled = true;
        m_cards[isBeginning(n) ? other : n].foreColor = CardColour::Wrong;
        m_p1 = m_p1.value_or(0) + 1;
        counted = true;
    }
    return counted;
}

void BoardState::tellDrop(int n, bool joined, bool missed, bool allJoinedBefore)
{
    if (!joined && !missed) {
        tell(0, ReportKind::Nothing);
        return;
    }
    Report &report = tell(joined ? 2 * pairOf(n) - 1 : n, ReportKind::CountedDrop);
    report.joined = joined;
    report.missed = missed;
    report.gameOver = !allJoinedBefore && allJoined();
    report.pairsLeft = pairsLeft();
}

void BoardState::focusOnFromJoined()
{
    // From where the focused card stands, hidden or not, on to the next card still open.
    const int from = m_focused;
    if (!from || open(from))
        return;
    QList<int> order = orderWith(from);
    order.removeIf([this, from](int n) { return n != from && !open(n); });
    if (order.size() > 1)
        setFocused(order.value((order.indexOf(from) + 1) % order.size()));
    else if (!m_cards[from].visible)
        // The last join: the focus stays with the sentence.
        setFocused(2 * pairOf(from) - 1);
}

void BoardState::releaseTouch(int n)
{
    if (m_cards[n].visible && !pairLocked(pairOf(n)) && m_pitch > 0) {
        const Place from = trackedPosition(n);
        int nearest = 0;
        double nearestRise = m_pitch / 2;
        for (int other = isBeginning(n) ? 2 : 1; other <= CardCount; other += 2) {
            const Place at = trackedPosition(other);
            const double rise = std::abs(double(at.top) - double(from.top));
            if (m_cards[other].visible && std::abs(double(at.left) - double(from.left)) < HorizontalReach
                && rise < nearestRise) {
                nearest = other;
                nearestRise = rise;
            }
        }
        if (nearest) {
            m_cards[n].place.top = trackedPosition(nearest).top;
            recordPosition(n);
        }
    }
    release(n);
}

void BoardState::keepOnBoard(int n)
{
    // A sentence dropped in the endings' column may reach past the board's right edge, and so
    // past a window of the board's size; it moves left until it ends there, never past the left.
    if (!m_captionWidth)
        return;
    Place &place = m_cards[n].place;
    const float width = m_captionWidth(n, m_cards[n].caption);
    if (place.left + width <= DesignWidth)
        return;
    place.left = std::min(place.left, std::max(0.f, DesignWidth - width));
    recordPosition(n);
}

qint64 BoardState::mark(std::optional<qint64> joins, std::optional<qint64> wrongs)
{
    const qint64 v = joins.value_or(0);
    const qint64 total = v + wrongs.value_or(0);
    return total > 0 ? 11 * v / total : 0;
}

void BoardState::prover()
{
    m_scoreCaptions[0] = QStringLiteral("Так ") + countText(m_v1);
    m_scoreCaptions[1] = QStringLiteral("Ні ") + countText(m_p1);
    m_scoreCaptions[2] = QStringLiteral("Оцінка ") + QString::number(mark(m_v1, m_p1));
}

void BoardState::tickTimer2()
{
    for (int n = 2; n <= CardCount; n += 2)
        m_cards[n].foreColor = CardColour::EndingResting;
    m_timer2Enabled = false;
    m_missed.fill(false);
}

bool BoardState::standsLeft(int n) const
{
    return m_cards[n].place.left < ColumnDivide;
}

QList<int> BoardState::orderWith(int extra) const
{
    QList<int> order;
    for (bool left : {true, false}) {
        // The column a card stands in now, whatever its kind: a sentence joined onto its ending
        // stands in the endings' column.
        QList<int> column;
        for (int n = 1; n <= CardCount; ++n)
            if ((m_cards[n].visible || n == extra) && standsLeft(n) == left)
                column.append(n);
        // Top to bottom as the cards lie now; cards at one height from left to right.
        std::stable_sort(column.begin(), column.end(), [this](int a, int b) {
            const Place &pa = m_cards[a].place;
            const Place &pb = m_cards[b].place;
            return pa.top != pb.top ? pa.top < pb.top : pa.left < pb.left;
        });
        order += column;
    }
    return order;
}

QList<int> BoardState::screenOrder() const
{
    return orderWith(0);
}

QList<int> BoardState::walkOrder() const
{
    QList<int> order = screenOrder();
    if (allJoined())
        return order;
    order.removeIf([this](int n) { return n != m_focused && !open(n); });
    return order;
}

bool BoardState::open(int n) const
{
    return m_cards[n].visible && !joinedSentence(n);
}

void BoardState::setFocused(int n)
{
    m_focused = n;
    // A card the held one may be put on says so once in each hold.
    m_offering = 0;
    if (n && m_picked && isBeginning(n) != isBeginning(m_picked) && open(n) && !m_offered[n]) {
        m_offered[n] = true;
        m_offering = n;
    }
}

void BoardState::focusCard(int n)
{
    if (n >= 1 && n <= CardCount && m_cards[n].visible && dealt() && n != m_focused) {
        setFocused(n);
        tell(0, ReportKind::Nothing);
    }
}

void BoardState::focusNext()
{
    tell(0, ReportKind::Nothing);
    const QList<int> order = walkOrder();
    if (!order.isEmpty())
        setFocused(order.value((order.indexOf(m_focused) + 1) % order.size()));
}

void BoardState::focusPrevious()
{
    tell(0, ReportKind::Nothing);
    const QList<int> order = walkOrder();
    if (order.isEmpty())
        return;
    const int at = order.indexOf(m_focused);
    setFocused(order.value(at <= 0 ? order.size() - 1 : at - 1));
}

void BoardState::focusWithinColumn(int step)
{
    tell(0, ReportKind::Nothing);
    if (!m_focused)
        return;
    QList<int> column = walkOrder();
    column.removeIf([this](int n) { return standsLeft(n) != standsLeft(m_focused); });
    const int at = column.indexOf(m_focused) + step;
    if (at >= 0 && at < column.size())
        setFocused(column.at(at));
}

void BoardState::focusUp()
{
    focusWithinColumn(-1);
}

void BoardState::focusDown()
{
    focusWithinColumn(1);
}

void BoardState::focusAcross(bool toLeft)
{
    tell(0, ReportKind::Nothing);
    if (!m_focused || standsLeft(m_focused) == toLeft)
        return;
    const float top = m_cards[m_focused].place.top;
    int nearest = 0;
    // The column's own order, so that of two cards equally near the upper one wins.
    for (int n : walkOrder()) {
        if (standsLeft(n) != toLeft)
            continue;
        if (!nearest
            || std::abs(double(m_cards[n].place.top) - top)
                    < std::abs(double(m_cards[nearest].place.top) - top))
            nearest = n;
    }
    if (nearest)
        setFocused(nearest);
}

void BoardState::focusLeft()
{
    focusAcross(true);
}

void BoardState::focusRight()
{
    focusAcross(false);
}

void BoardState::activate()
{
    const int n = m_focused;
    if (!n || !m_cards[n].visible)
        return;
    if (m_picked == n) {
        m_picked = 0;
        tell(n, ReportKind::PutDown);
    } else if (!m_picked || isBeginning(m_picked) == isBeginning(n)) {
        if (joinedSentence(n)) {
            tell(n, ReportKind::RefusedJoined);
            return;
        }
        const bool moved = m_picked != 0;
        m_picked = n;
        m_offered.fill(false);
        m_offering = 0;
        Report &report = tell(n, moved ? ReportKind::PickedInstead : ReportKind::PickedUp);
        report.firstPickUp = !m_pickHintGiven;
        m_pickHintGiven = true;
    } else {
        dropOnto(n);
    }
}

void BoardState::activate(int n)
{
    focusCard(n);
    if (m_focused == n)
        activate();
}

void BoardState::putDown()
{
    if (m_picked)
        tell(m_picked, ReportKind::PutDown);
    else
        tell(0, ReportKind::Nothing);
    m_picked = 0;
}

void BoardState::dropOnto(int target)
{
    const int n = m_picked;
    m_picked = 0;
    // As if dragged there: the card takes the target's place, records it as a move does,
    // and the drop test runs as for a mouse release.
    const Place from = m_cards[n].place;
    m_cards[n].place = m_cards[target].place;
    recordPosition(n);
    const std::optional<qint64> joinsBefore = m_v1;
    release(n);
    const bool joined = m_v1 != joinsBefore;
    // A card left on a wrong one would hide its caption under the other's; it goes back as if
    // dragged back.
    if (!joined) {
        m_cards[n].place = from;
        recordPosition(n);
    }
    setFocused(joined ? 2 * pairOf(n) - 1 : n);
    focusOnFromJoined();
}

bool BoardState::joinedSentence(int n) const
{
    return isBeginning(n) && m_cards[n].visible && !m_cards[n + 1].visible && dealt();
}

int BoardState::pairsLeft() const
{
    int left = 0;
    for (int n = 1; n < CardCount; n += 2)
        left += joinedSentence(n) ? 0 : 1;
    return left;
}

bool BoardState::allJoined() const
{
    for (int n = 1; n < CardCount; n += 2)
        if (!joinedSentence(n))
            return false;
    return true;
}

bool BoardState::wrongPair(int n) const
{
    return m_missed[n] || m_cards[n].foreColor == CardColour::Wrong;
}

Report &BoardState::tell(int n, ReportKind kind)
{
    Report report;
    report.card = n;
    report.kind = kind;
    report.number = m_report.number + 1;
    m_report = report;
    return m_report;
}

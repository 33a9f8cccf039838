// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class RandomSource;

// Text colours as the window design writes them, &H00BBGGRR&.
namespace CardColour {
constexpr quint32 Beginning = 0x00FF0000;
constexpr quint32 EndingDesign = 0x00C000C0;
constexpr quint32 EndingResting = 0x00800080;
constexpr quint32 Joined = 0x0000C000;
constexpr quint32 Wrong = 0x000000FF;
} // namespace CardColour

// Mouse buttons as the cards report them; a move reports the sum of those held.
enum CardButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// A place on the board, in twips from the top-left corner of the window's client area.
struct Place
{
    float left = 0;
    float top = 0;
};

// What the window shows of one card.
struct Card
{
    QString caption;
    bool visible = false;
    quint32 foreColor = 0;
    Place place;
};

// What was last done on the board that a listener is told of.
enum class ReportKind {
    Nothing,       // nothing to tell
    PickedUp,      // the card was picked up, none being held
    PickedInstead, // the card was picked up, and the one held before was put down
    PutDown,       // the held card was put down
    RefusedJoined, // the card is a joined sentence, which is never picked up
    CountedDrop,   // a drop that joined the pair or counted a wrong one
};

// What a listener is told of the last thing done on the board: the card it is about (0 when
// there is nothing to tell), what was done and the facts of it. `number` grows with every
// report, so that two alike reports in a row are told twice.
struct Report
{
    int card = 0;
    ReportKind kind = ReportKind::Nothing;
    // A pick-up: true for the first of the game, which also says what to do next.
    bool firstPickUp = false;
    // A counted drop: the pair joined, a wrong pair counted, the last sentence joined, and how
    // many pairs are left after it.
    bool joined = false;
    bool missed = false;
    bool gameOver = false;
    int pairsLeft = 0;
    int number = 0;
    // A counted drop's outcome, a verdict, is told before anything else, also before the card
    // the focus goes on to.
    bool verdict() const { return kind == ReportKind::CountedDrop; }
};

// The player's board: the 24 cards, their tracked positions, the pair locks, the counters and
// the score lines, with every rule of the deal, the drag, the drop and the score. Card n is
// 1..24; odd cards are beginnings, card 2k-1 and card 2k form pair k.
class BoardState
{
public:
    static constexpr int CardCount = 24;
    static constexpr int PairCount = 12;
    // The board's client area as designed, in twips.
    static constexpr float DesignWidth = 14925;
    static constexpr float DesignHeight = 10950;
    // What the deal adds to the client's height for the window's frame.
    static constexpr float FrameAllowance = 120;

    BoardState();

    // Captions the hidden cards with the 24 test entries, beginnings followed by " - ".
    void load(const QStringList &entries);

    // Timer1: the first tick deals the cards for a window of the given outer height (twips),
    // every later tick does nothing.
    void tickTimer1(float windowHeight, RandomSource &random);
    // How wide card n would be with the given caption, in twips; the board asks it of a sentence
    // as it is joined. Unset, captions take no room.
    void setCaptionWidth(std::function<float(int n, const QString &caption)> width);
    // Timer2: every ending card takes the resting colour and the timer switches itself off.
    void tickTimer2();

    // A button went down on card n at (x, y) twips from its corner.
    void press(int n, int button, float x, float y);
    // The pointer moved over card n, or over the card that holds the mouse, with these buttons.
    void move(int n, int buttons, float x, float y);
    // A button pressed on card n was released: the drop test.
    void release(int n);
    // A finger or a pen that dragged card n was lifted: a card that lies within half a row and
    // the drop test's reach across of a card of the other column is first laid at that card's
    // height, since a finger cannot aim as finely as a mouse; then the drop test as for release().
    void releaseTouch(int n);

    // The visible cards in the order they stand on the screen: the beginnings (the left column)
    // from top to bottom, then the endings (the right column); empty before the deal.
    QList<int> screenOrder() const;
    // The cards that Tab and the arrows visit, in screen order: the visible cards but the
    // sentences already joined, which have nothing left to do; the focused card is kept in it
    // wherever it stands, so that a walk can go on from there. Once every sentence is joined,
    // all of them, to be read again. Empty before the deal.
    QList<int> walkOrder() const;
    // The card that has the keyboard focus, or 0 (before the deal).
    int focusedCard() const { return m_focused; }
    // The card picked up from the keyboard, or 0.
    int pickedCard() const { return m_picked; }
    // The focus goes to card n, if it is visible (a joined sentence too: a screen reader may
    // go anywhere on the board).
    void focusCard(int n);
    // Tab and Shift+Tab: the next or the previous card of the walk, round again.
    void focusNext();
    void focusPrevious();
    // Up and Down: the card of the walk above or below in the focused card's column.
    void focusUp();
    void focusDown();
    // Left and Right: the card of the walk in that column nearest in height to the focused card.
    void focusLeft();
    void focusRight();
    // Space or Enter on the focused card: picks it up, puts it down again, picks another card
    // of the picked card's column instead, or drops the picked card onto it. A joined sentence
    // is never picked up. A drop from the keyboard that joins nothing takes the card back to
    // where it was picked up, once the drop has been counted; one that joins sends the focus on
    // to the next card still open.
    void activate();
    // Space on card n, as a screen reader's press of it: the focus goes there first.
    void activate(int n);
    // Escape: the picked card is put down where it lies; nothing moves, nothing is counted.
    void putDown();
    // The last report: set by a pick-up, a put-down, a refusal and a counted drop; a press, a
    // move of the focus or a drop that counts nothing leaves nothing to tell.
    const Report &report() const { return m_report; }
    // True when card n is a beginning whose ending has been joined to it.
    bool joinedSentence(int n) const;
    // How many pairs are still to be joined, 0 to 12.
    int pairsLeft() const;
    // True when card n is a beginning; card 2k-1 begins pair k, card 2k ends it.
    static bool isBeginning(int n) { return n % 2 == 1; }
    // True while card n is red, or its own drop counted a wrong attempt since the last tick of
    // Timer2.
    bool wrongPair(int n) const;
    // The card the held one may be put on that says so now, the first time the focus comes to
    // it during the hold; 0 when there is none or nothing is held.
    int offeredCard() const { return m_picked ? m_offering : 0; }

    const Card &card(int n) const { return m_cards.at(n); }
    // Captions of the score lines Label25 (joins), Label26 (wrong attempts), Label27 (mark).
    const QString &scoreCaption(int label) const { return m_scoreCaptions.at(label - 25); }
    bool timer2Enabled() const { return m_timer2Enabled; }
    bool dealt() const { return m_bloktimer == 1; }
    bool pairLocked(int pair) const;
    Place trackedPosition(int n) const;
    std::optional<qint64> v1() const { return m_v1; }
    std::optional<qint64> p1() const { return m_p1; }
    std::optional<int> z() const { return m_z; }

    // The outer height the deal takes for a client area `clientTwips` tall in board twips: the
    // client, no taller than the design's, and one allowance for the frame, the same whatever
    // frame the window system draws.
    static float dealHeight(float clientTwips);
    // The 24 dealt places (index n-1 for card n) for a window of the given outer height and the
    // order numbers (1..4) of the left and the right column.
    static std::array<Place, CardCount> dealPlaces(float windowHeight, int leftOrder, int rightOrder);
    // An order number 1..4 from a uniform draw in [0, 1).
    static int orderNumber(double uniform);
    // The mark 0..11 for these counts, unset counts being 0.
    static qint64 mark(std::optional<qint64> joins, std::optional<qint64> wrongs);

private:
    void withlabel();
    void prover();
    void recordPosition(int n);
    bool near(int a, int b) const;
    void setLock(int pair);
    QList<int> orderWith(int n) const;
    void dropOnto(int target);
    void focusWithinColumn(int step);
    void focusAcross(bool toLeft);
    bool standsLeft(int n) const;
    bool allJoined() const;
    bool open(int n) const;
    void setFocused(int n);
    void focusOnFromJoined();
    Report &tell(int n, ReportKind kind);
    void keepOnBoard(int n);
    // The parts of a drop: the pair joined, the wrong pairs counted (true when there was one),
    // and what is told of it.
    void join(int pair);
    bool countWrongPairs(int n);
    void tellDrop(int n, bool joined, bool missed, bool allJoinedBefore);

    std::array<Card, CardCount + 1> m_cards; // index 0 unused
    std::array<QString, 3> m_scoreCaptions;
    bool m_timer2Enabled = true;

    // The window's form-level variables; a std::optional is a variant still empty.
    std::optional<int> m_z;
    std::array<std::optional<float>, CardCount> m_ll; // ll1..ll23; ll24 below
    std::array<std::optional<float>, CardCount> m_lt; // lt1..lt23; lt24 below
    std::optional<qint64> m_v1;
    std::optional<qint64> m_p1;
    qint16 m_bloktimer = 0;
    qint16 m_ll24 = 0;
    qint16 m_lt24 = 0;
    std::array<std::optional<int>, CardCount> m_lbloc; // l1bloc, l3bloc, ..., l21bloc
    qint16 m_l23bloc = 0;
    std::optional<float> m_downX;
    std::optional<float> m_downY;
    std::array<QString, CardCount + 1> m_entries;

    // The keyboard's way in: the focused and the picked card (0 for none), and the cards whose
    // own drop counted a wrong attempt since the last tick of Timer2.
    int m_focused = 0;
    int m_picked = 0;
    std::array<bool, CardCount + 1> m_missed{};
    Report m_report;
    // The first pick-up of a game says what to do next.
    bool m_pickHintGiven = false;
    // While a card is held, each card it may be put on says so the first time the focus comes
    // to it: the cards that have said it during this hold, and the one saying it now (or 0).
    std::array<bool, CardCount + 1> m_offered{};
    int m_offering = 0;

    // The row pitch of the deal, in twips; 0 before it.
    double m_pitch = 0;
    std::function<float(int, const QString &)> m_captionWidth;
};

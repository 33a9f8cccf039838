// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardstate.h"

#include <twips.h>

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class Announcer;
class OutlineFrame;
class PictureBox;
class QLabel;
class RandomSource;

namespace player {

class CardLabel;
class RuleLine;

// The player's window: mirrors the board onto its labels and hands the board every mouse event
// of a card and every tick of its two timers.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // `random` feeds the deal.
    explicit Form1(std::unique_ptr<RandomSource> random, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up before the window is first shown: captions the hidden cards with the test's 24
    // entries.
    void load(const QStringList &entries);

    const BoardState &board() const { return m_board; }
    // Card n (1..24) or score line n (25..27).
    QLabel *label(int n) const;
    const QTimer &timer1() const { return m_timer1; }
    const QTimer &timer2() const { return m_timer2; }
    // Both timers tick every `milliseconds` from now on. The game keeps its 2000 ms; a test that
    // checks nothing between two ticks need not wait that long for the deal.
    void setTickInterval(int milliseconds);
    // How the board's twips become the window's pixels, for the size the window has now.
    const TwipScale &scale() const { return m_scale; }
    // The window's outer height as the deal takes it, in the board's twips: from the client
    // area, whatever frame the window system draws.
    float dealHeight() const;

    // What assistive technology lists inside the window: the visible cards in screen order,
    // then the group of the score lines and, once it has told something, the notification that
    // tells what the board did.
    QList<QWidget *> accessibleChildren() const;
    // A screen reader's press of card n: what Space does on it.
    void pressCard(int n);
    // What a screen reader reads as card n's name: its caption, after the outcome of the drop
    // that sent the focus to it while the focus stays there.
    QString cardName(int n) const;
    // The frames that show the keyboard focus and the picked card; hidden while unused.
    const QWidget &focusFrame() const;
    const QWidget &pickFrame() const;
    // The notification by which the window tells a screen reader what the board did where the
    // focus stays; its accessible name holds the last words told.
    const Announcer &announcer() const { return *m_announcer; }

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    // Places and sizes every control for the window's present size; moves no card on the board.
    void relayout();
    void cardPressed(int n, Qt::MouseButton button, QPointF at);
    void cardMoved(int n, Qt::MouseButtons buttons, QPointF at);
    void cardReleased(int n, bool byFinger);
    void cardFocused(int n);
    bool handleKey(QKeyEvent *event);
    // Shows the board as it is now, in this order: where a drop's outcome is said, the cards
    // (the one the focus comes to first), the held card, the frames, the score, what is told,
    // and whether Timer2 runs.
    void mirror();
    // Which card's name carries a drop's outcome now; returns the cards whose names changed so.
    // focusSpeaks: the focus moves to a card and a screen reader reads it there.
    std::array<bool, BoardState::CardCount + 1> placeVerdict(bool freshReport, bool focusSpeaks);
    void mirrorCard(int n, bool renamed);
    void mirrorPick();
    void mirrorScore();
    void tellReport(bool focusSpeaks);
    void fitScoreGroup();
    QString spokenCaption(int n) const;

    std::unique_ptr<RandomSource> m_random;
    TwipScale m_scale;
    BoardState m_board;
    struct Picture
    {
        PictureBox *image;
        QRect twips;
    };
    QList<Picture> m_pictures;
    struct Line
    {
        RuleLine *frame;
        int left;
        int right;
        int y;
    };
    QList<Line> m_lines;
    std::array<CardLabel *, BoardState::CardCount + 1> m_cards{};
    std::array<QLabel *, 3> m_scores{};
    std::array<std::optional<QString>, BoardState::CardCount + 1> m_mirroredCaptions;
    std::array<QString, BoardState::CardCount + 1> m_mirroredDescriptions;
    OutlineFrame *m_focusFrame = nullptr;
    OutlineFrame *m_pickFrame = nullptr;
    // The focus frame shows from the first key the board takes until the next mouse press on a
    // card, so that mouse play looks as it always did.
    bool m_keyboardInUse = false;
    bool m_mirroring = false;
    int m_mirroredPicked = 0;
    int m_toldReport = 0;
    // The card whose name begins with the outcome of the last drop (or 0), and the outcome.
    int m_verdictCard = 0;
    QString m_verdict;
    QWidget *m_scoreGroup = nullptr;
    Announcer *m_announcer = nullptr;
    QTimer m_timer1;
    QTimer m_timer2;
};

} // namespace player

// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "accessiblecards.h"
#include "announcements.h"
#include "cardlabel.h"
#include "randomsource.h"

#include <announcer.h>
#include <colours.h>
#include <fonts.h>
#include <formwindow.h>
#include <outlineframe.h>
#include <pictures.h>
#include <testfile.h>
#include <testplace.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace player {

// One of the two lines along the rows: a band as many of the screen's pixels thick as the board
// makes it. A thickness rounded in logical pixels would come out a device pixel thinner or
// thicker at a ratio such as 1.5, by where the line lies.
class RuleLine : public QWidget
{
public:
    explicit RuleLine(QWidget *parent) : QWidget(parent) {}

    // Lies along `middle` of the parent, from `left` to `right`, `thickness` thick, a whole
    // number of the screen's pixels.
    void lay(int left, int right, int middle, qreal thickness)
    {
        const qreal ratio = devicePixelRatioF();
        const qreal top = std::round((middle - thickness / 2) * ratio) / ratio;
        const int from = int(std::floor(top));
        setGeometry(left, from, right - left, int(std::ceil(top + thickness)) - from);
        m_band = QRectF(0, top - from, right - left, thickness);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(m_band, palette().color(QPalette::Window));
    }

private:
    QRectF m_band;
};

namespace {


constexpr int TickInterval = 2000;
constexpr int DesignWidth = int(BoardState::DesignWidth);
constexpr int DesignHeight = int(BoardState::DesignHeight);
constexpr qreal CardPoints = 14.25;
constexpr qreal ScorePoints = 13.5;
constexpr int LineWidth = 2;

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A caption's line breaks, whichever convention the test file used, as one break each.
QString shownText(QString caption)
{
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    caption.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return caption;
}

int cardButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return LeftButton;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return MiddleButton;
    default:
        return 0;
    }
}

int cardButtons(Qt::MouseButtons buttons)
{
    int held = 0;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons & button)
            held += cardButton(button);
    return held;
}

} // namespace

Form1::Form1(std::unique_ptr<RandomSource> random, QWidget *parent)
    : QWidget(parent), m_random(std::move(random)), m_scale(logicalDpiY())
{
    installCardAccessibility();
    dressFormWindow(*this, QStringLiteral("Старт"), QStringLiteral("icon"), 0x00E0E0E0, DesignWidth, DesignHeight,
                    m_scale);
    // The caption is the design's; a screen reader is told what the window is.
    setAccessibleName(QStringLiteral("Гра «Склади речення»"));
    setAccessibleDescription(QStringLiteral(
            "Поєднай кожен початок речення з його закінченням. Tab веде від картки до картки, "
            "пропуск піднімає картку і кладе її на картку другого стовпця, Escape кладе її назад."));

    createControls();
    m_board.setCaptionWidth([this](int n, const QString &caption) {
        const QLabel *card = m_cards[n];
        const QSize shown = card->fontMetrics().size(0, shownText(caption)) + QSize(2 * card->margin(), 0);
        return float(m_scale.toTwips(shown.width()));
    });

    m_timer1.setInterval(TickInterval);
    m_timer2.setInterval(TickInterval);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        m_board.tickTimer1(dealHeight(), *m_random);
        mirror();
    });
    connect(&m_timer2, &QTimer::timeout, this, [this] {
        m_board.tickTimer2();
        mirror();
    });
    m_timer1.start();
    m_timer2.start();
    relayout();
}

Form1::~Form1()
{
    // The cards outlive the board while the window goes; the focus Qt hands round among them
    // then is no business of the board's.
    for (CardLabel *card : m_cards) {
        if (card) {
            card->onKey = {};
            card->onFocusIn = {};
        }
    }
}

void Form1::createControls()
{
    // Children are stacked in creation order, so the controls are made from the bottom up:
    // a later control is drawn over an earlier one and takes the mouse where they overlap.
    // The pictures, lines and score lines are placed by relayout(), the cards by mirror().
    auto picture = [this](const char *name, const QString &file, int left, int top, int width,
                          int height) {
        auto *image = new PictureBox(file, this);
        image->setObjectName(QLatin1String(name));
        m_pictures.append({image, QRect(left, top, width, height)});
    };
    auto card = [this](int n) {
        auto *label = new CardLabel(n, this);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(classroomFont(QStringLiteral("Bookman Old Style"), CardPoints, 600));
        label->hide();
        label->onPress = [this, n](Qt::MouseButton button, QPointF at) { cardPressed(n, button, at); };
        label->onMove = [this, n](Qt::MouseButtons buttons, QPointF at) { cardMoved(n, buttons, at); };
        label->onRelease = [this, n](bool byFinger) { cardReleased(n, byFinger); };
        label->onKey = [this](QKeyEvent *event) { return handleKey(event); };
        label->onFocusIn = [this, n] { cardFocused(n); };
        m_cards[n] = label;
    };
    auto line = [this](const char *name, int left, int right, int y) {
        auto *frame = new RuleLine(this);
        frame->setObjectName(QLatin1String(name));
        // The window's highlight colour stands in for the active title bar's.
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
        frame->setPalette(palette);
        m_lines.append({frame, left, right, y});
    };

    picture("Image1", QStringLiteral(":/pictures/chalkboard.jpg"), 120, 7680, 2895, 1815);
    for (int n = 1; n <= BoardState::CardCount; n += 2)
        card(n);
    // The score lines lie in a group of their own, which a screen reader reads as one (see
    // accessiblecards.cpp); the group takes no mouse.
    m_scoreGroup = new QWidget(this);
    m_scoreGroup->setObjectName(QStringLiteral("scoreGroup"));
    m_scoreGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    const std::array<quint32, 3> scoreColours = {0x0000FF00, 0x000000FF, 0x00FF00FF};
    for (int i = 0; i < 3; ++i) {
        auto *score = new QLabel(m_scoreGroup);
        score->setObjectName(QStringLiteral("Label%1").arg(25 + i));
        score->setTextFormat(Qt::PlainText);
        score->setFont(classroomFont(QStringLiteral("MS Sans Serif"), ScorePoints, 700));
        setTextColour(score, fromBgr(scoreColours[i]));
        m_scores[i] = score;
    }
    line("Line1_0", 840, 14880, 120);
    line("Line1_2", 840, 14880, 6600);
    for (int n = 2; n <= BoardState::CardCount; n += 2)
        card(n);
    picture("Image2", QStringLiteral(":/pictures/tick.png"), 10800, 8640, 3975, 2415);

    // Black frames, since red, green, blue and violet already say something about a card: a
    // thin one for the focus, a thick one, further out, for the card picked up.
    m_focusFrame = new OutlineFrame(this, {{Qt::black, 2}}, 3);
    m_focusFrame->setObjectName(QStringLiteral("focusFrame"));
    m_pickFrame = new OutlineFrame(this, {{Qt::black, 5}}, 9);
    m_pickFrame->setObjectName(QStringLiteral("pickFrame"));

    m_announcer = new Announcer(this);
}

QString Form1::spokenCaption(int n) const
{
    // A beginning's " - " said aloud is only noise before the words that follow, and so is a
    // sentence's full stop before the colon.
    QString caption = shownText(m_board.card(n).caption).simplified();
    while (!caption.isEmpty() && QStringLiteral("-.!?…").contains(caption.back()))
        caption = caption.chopped(1).trimmed();
    return caption;
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void Form1::relayout()
{
    if (!m_focusFrame) // a resize while the controls are being made
        return;
    m_scale = boardScale(*this, DesignWidth, DesignHeight);
    for (const Picture &picture : m_pictures) {
        picture.image->setGeometry(m_scale.toWindow(picture.twips.left(), picture.twips.top(),
                                                    picture.twips.width(), picture.twips.height()));
    }
    const qreal lineWidth = TwipScale::toScreenLinePixels(LineWidth, m_scale.factor(), devicePixelRatioF());
    for (const Line &line : m_lines) {
        const QPoint from = m_scale.toWindow(line.left, line.y);
        const QPoint to = m_scale.toWindow(line.right, line.y);
        line.frame->lay(from.x(), to.x(), from.y(), lineWidth);
    }
    // Letters are set at the size they are shown, not stretched from the design's.
    auto scaledFont = [this](const QWidget *control, qreal designPoints) {
        QFont font = control->font();
        font.setPointSizeF(m_scale.toPoints(designPoints));
        return font;
    };
    for (int i = 0; i < 3; ++i) {
        if (m_scores[i]->font().pointSizeF() != m_scale.toPoints(ScorePoints)) {
            m_scores[i]->setFont(scaledFont(m_scores[i], ScorePoints));
            m_scores[i]->adjustSize();
        }
    }
    // The score lines are placed within their group, which stands at the first one's corner.
    const QPoint scoreCorner = m_scale.toWindow(360, 7800);
    m_scoreGroup->move(scoreCorner);
    for (int i = 0; i < 3; ++i)
        m_scores[i]->move(m_scale.toWindow(360, 7800 + 600 * i) - scoreCorner);
    fitScoreGroup();
    for (int n = 1; n <= BoardState::CardCount; ++n) {
        CardLabel *card = m_cards[n];
        if (card->font().pointSizeF() == m_scale.toPoints(CardPoints))
            continue;
        card->setFont(scaledFont(card, CardPoints));
        // A hidden card is sized when it shows.
        if (!card->isHidden())
            card->adjustSize();
    }
    m_focusFrame->setMagnification(m_scale.factor());
    m_pickFrame->setMagnification(m_scale.factor());
    mirror();
}

void Form1::setTickInterval(int milliseconds)
{
    // An active timer starts counting afresh; Timer2, once switched off, stays off.
    m_timer1.setInterval(milliseconds);
    m_timer2.setInterval(milliseconds);
}

float Form1::dealHeight() const
{
    return BoardState::dealHeight(float(m_scale.toTwips(height())));
}

void Form1::fitScoreGroup()
{
    const QPoint corner = m_scoreGroup->childrenRect().bottomRight();
    m_scoreGroup->resize(corner.x() + 1, corner.y() + 1);
}

void Form1::load(const QStringList &entries)
{
    m_board.load(entries);
    mirror();
}

QLabel *Form1::label(int n) const
{
    return n > BoardState::CardCount ? m_scores.at(n - 25) : m_cards.at(n);
}

void Form1::cardPressed(int n, Qt::MouseButton button, QPointF at)
{
    m_keyboardInUse = false;
    m_board.press(n, cardButton(button), float(m_scale.toTwips(at.x())),
                  float(m_scale.toTwips(at.y())));
    mirror();
}

void Form1::cardMoved(int n, Qt::MouseButtons buttons, QPointF at)
{
    m_board.move(n, cardButtons(buttons), float(m_scale.toTwips(at.x())),
                 float(m_scale.toTwips(at.y())));
    mirror();
}

void Form1::cardReleased(int n, bool byFinger)
{
    if (byFinger)
        m_board.releaseTouch(n);
    else
        m_board.release(n);
    mirror();
}

void Form1::cardFocused(int n)
{
    if (m_mirroring || m_board.focusedCard() == n)
        return;
    m_board.focusCard(n);
    mirror();
}

QString Form1::cardName(int n) const
{
    const QString caption = m_cards[n]->text();
    return n == m_verdictCard ? m_verdict + QLatin1Char(' ') + caption : caption;
}

void Form1::pressCard(int n)
{
    m_board.activate(n);
    mirror();
}

bool Form1::handleKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
        if (modifiers & Qt::ShiftModifier)
            m_board.focusPrevious();
        else
            m_board.focusNext();
        break;
    case Qt::Key_Backtab:
        m_board.focusPrevious();
        break;
    case Qt::Key_Up:
        m_board.focusUp();
        break;
    case Qt::Key_Down:
        m_board.focusDown();
        break;
    case Qt::Key_Left:
        m_board.focusLeft();
        break;
    case Qt::Key_Right:
        m_board.focusRight();
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key picks up and puts down only once.
        if (!event->isAutoRepeat())
            m_board.activate();
        break;
    case Qt::Key_Escape:
        m_board.putDown();
        break;
    default:
        return false;
    }
    m_keyboardInUse = true;
    mirror();
    return true;
}

bool Form1::event(QEvent *event)
{
    // Keys that reach the window itself: no card has the focus (before the deal).
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::event(event);
}

bool Form1::focusNextPrevChild(bool next)
{
    // From the deal on the board alone moves the focus.
    return m_board.dealt() || QWidget::focusNextPrevChild(next);
}

QList<QWidget *> Form1::accessibleChildren() const
{
    QList<QWidget *> children;
    for (int n : m_board.screenOrder())
        children.append(m_cards[n]);
    children.append(m_scoreGroup);
    // Once it has told something; before, there is nothing to find in it.
    if (!m_announcer->isHidden())
        children.append(m_announcer);
    return children;
}

const QWidget &Form1::focusFrame() const
{
    return *m_focusFrame;
}

const QWidget &Form1::pickFrame() const
{
    return *m_pickFrame;
}

void Form1::mirror()
{
    m_mirroring = true;
    const Report &report = m_board.report();
    const bool freshReport = report.number != m_toldReport;
    const int focused = m_board.focusedCard();
    const bool focusMoves = focused && focusWidget() != m_cards[focused];
    // Where the screen reader does not go with the focus, a verdict is told, not read with the
    // card the focus reaches.
    const bool focusSpeaks = focusMoves && screenReaderFollowsFocus();
    const std::array<bool, BoardState::CardCount + 1> renamed = placeVerdict(freshReport, focusSpeaks);
    // A screen reader speaks any change to the card it is on: the card the focus comes to is
    // made what it is before the focus arrives, so that it is read so on arrival, and every
    // other card changes once the focus has left it. The focus moves before a card is hidden,
    // so that Qt never looks for a new focus itself.
    const int arriving = focusMoves ? focused : 0;
    if (arriving) {
        mirrorCard(arriving, renamed[arriving]);
        m_cards[arriving]->setFocus(Qt::OtherFocusReason);
    }
    for (int n = 1; n <= BoardState::CardCount; ++n)
        if (n != arriving)
            mirrorCard(n, renamed[n]);
    mirrorPick();
    for (int n = 1; n <= BoardState::CardCount; ++n)
        if (!m_board.card(n).visible && !m_cards[n]->isHidden())
            m_cards[n]->hide();
    m_focusFrame->follow(m_keyboardInUse && focused ? m_cards[focused] : nullptr);
    m_pickFrame->follow(m_board.pickedCard() ? m_cards[m_board.pickedCard()] : nullptr);
    mirrorScore();
    if (freshReport)
        tellReport(focusSpeaks);
    if (m_board.timer2Enabled() != m_timer2.isActive()) {
        if (m_board.timer2Enabled())
            m_timer2.start();
        else
            m_timer2.stop();
    }
    m_mirroring = false;
}

std::array<bool, BoardState::CardCount + 1> Form1::placeVerdict(bool freshReport, bool focusSpeaks)
{
    // A drop's outcome is said first, before the card the focus goes on to: as the start of that
    // card's name, in the one utterance a screen reader makes on its arrival (one said apart
    // would be cut off by it), for as long as the focus stays there. Where the focus stays, or
    // comes to the last sentence at the end of the game, the notification says it (tellReport),
    // after anything the arrival says.
    const Report &report = m_board.report();
    const int focused = m_board.focusedCard();
    int verdictCard = m_verdictCard == focused ? m_verdictCard : 0;
    if (freshReport && report.verdict())
        verdictCard = focusSpeaks && !m_board.joinedSentence(focused) ? focused : 0;
    std::array<bool, BoardState::CardCount + 1> renamed{};
    if (verdictCard != m_verdictCard || (verdictCard && freshReport && report.verdict())) {
        renamed[m_verdictCard] = true;
        renamed[verdictCard] = true;
        m_verdictCard = verdictCard;
        m_verdict = verdictCard ? reportWords(m_board, report) : QString();
    }
    return renamed;
}

void Form1::mirrorCard(int n, bool renamed)
{
    const Card &card = m_board.card(n);
    CardLabel *label = m_cards[n];
    // Only a join changes a caption; a drag should not pay for converting 24 of them.
    const bool captionChanged = m_mirroredCaptions[n] != card.caption;
    if (captionChanged) {
        m_mirroredCaptions[n] = card.caption;
        label->setText(shownText(card.caption));
    }
    // A card is sized once it shows, so that the window opens before the cards' font is loaded
    // and their captions are laid out.
    if (card.visible && (captionChanged || label->isHidden()))
        label->adjustSize();
    const QColor colour = fromBgr(card.foreColor);
    if (label->palette().color(QPalette::WindowText) != colour)
        setTextColour(label, colour);
    const QPoint at = m_scale.toWindow(card.place.left, card.place.top);
    if (label->pos() != at)
        label->move(at);
    const Qt::FocusPolicy policy = card.visible ? Qt::TabFocus : Qt::NoFocus;
    if (label->focusPolicy() != policy)
        label->setFocusPolicy(policy);
    if (card.visible && label->isHidden())
        label->show();
    if (renamed && !captionChanged) {
        QAccessibleEvent named(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    const QString description = cardDescription(m_board, n);
    if (description != m_mirroredDescriptions[n]) {
        m_mirroredDescriptions[n] = description;
        QAccessibleEvent changed(label, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void Form1::mirrorPick()
{
    // The held card is checked, as a screen reader sees it.
    const int picked = m_board.pickedCard();
    if (picked == m_mirroredPicked)
        return;
    for (int n : {m_mirroredPicked, picked}) {
        if (!n)
            continue;
        QAccessible::State held;
        held.checked = true;
        QAccessibleStateChangeEvent changed(m_cards[n], held);
        QAccessible::updateAccessibility(&changed);
    }
    m_mirroredPicked = picked;
}

void Form1::mirrorScore()
{
    bool scoreChanged = false;
    for (int i = 0; i < 3; ++i) {
        const QString &caption = m_board.scoreCaption(25 + i);
        if (m_scores[i]->text() != caption) {
            m_scores[i]->setText(caption);
            m_scores[i]->adjustSize();
            scoreChanged = true;
        }
    }
    if (scoreChanged) {
        fitScoreGroup();
        QAccessibleEvent named(m_scoreGroup, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
}

void Form1::tellReport(bool focusSpeaks)
{
    // A report on the card that the focus has just reached is read with it, as its description;
    // any other is told by the notification, which names the card, and a drop's outcome that did
    // not go with the focus by the notification alone. Whatever comes next takes the last words
    // away, so that a review of the screen does not meet them later.
    const Report &report = m_board.report();
    m_toldReport = report.number;
    if (report.verdict() && !m_verdictCard)
        m_announcer->say(reportWords(m_board, report));
    else if (report.card && !report.verdict() && !(focusSpeaks && report.card == m_board.focusedCard()))
        m_announcer->say(spokenCaption(report.card) + QStringLiteral(": ")
                         + reportWords(m_board, report));
    else
        m_announcer->withdraw();
}

} // namespace player

// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows at the sizes classroom screens give them: the whole design on the screen, drawn
// larger or smaller as one, and a board that plays the same at every size.

// Mouse events go through the window system, so that Qt routes them to the card under the
// pointer and keeps the implicit grab, as with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "fixedrandom.h"
#include "playerstart.h"
#include "testhelpers.h"

// The two windows have headers of the same name.
#include "../../editor/form1.h"
#include "../../player/form1.h"
#include <pictures.h>
#include <testfile.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

constexpr int DealWait = 5000;
// The tick of a test that checks nothing between a drop and the next tick (a red card, say), so
// that it need not wait two seconds for the deal.
constexpr int QuickTick = 100;

// The screens the windows are shown on, side by side: the logical DPI Qt reports and the ratio of
// device pixels to logical ones.
struct ScreenKind
{
    const char *name;
    int logicalDpi;
    qreal dpr;
};
constexpr ScreenKind Screens[] = {
    {"96 dpi", 96, 1.0},
    {"96 dpi, ratio 1.25", 96, 1.25},
    {"96 dpi, ratio 2", 96, 2.0},
    // Windows at 150 %, as Qt sees it.
    {"96 dpi, ratio 1.5", 96, 1.5},
    // A Windows screen at 150 % whose programs are not told of the ratio.
    {"144 dpi", 144, 1.0},
};
constexpr int ScreenSpan = 5000;

bool writeScreenConfig(const QString &path)
{
    QStringList screens;
    for (int i = 0; i < int(std::size(Screens)); ++i)
        screens << QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": 4800, "height": 3000,
"logicalDpi": %3, "logicalBaseDpi": %3, "dpr": %4})")
                           .arg(QLatin1String(Screens[i].name))
                           .arg(i * ScreenSpan)
                           .arg(Screens[i].logicalDpi)
                           .arg(Screens[i].dpr);
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
            && file.write(QStringLiteral(R"({"screens": [%1]})").arg(screens.join(QLatin1Char(','))).toUtf8()) > 0
            && file.flush();
}

QScreen *screenOf(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// A top-level window on the named screen with the given client size.
bool showOn(QWidget &window, const QString &screenName, QSize client)
{
    QScreen *screen = screenOf(screenName);
    if (!screen)
        return false;
    window.setScreen(screen);
    window.move(screen->geometry().topLeft() + QPoint(40, 40));
    window.resize(client);
    window.show();
    return QTest::qWaitForWindowExposed(&window) && window.screen() == screen;
}

// What the design of a window of `designTwips` becomes in a client area of `client`: the factor
// and the design's rectangle, worked out here from the sizes alone.
struct Fit
{
    qreal factor;
    QRectF board;
    qreal pixelsPerTwip; // at factor 1
};

Fit expectedFit(const QWidget &window, QSizeF designTwips, QSize client)
{
    const qreal perTwip = window.logicalDpiY() / 1440.0;
    const QSizeF design = designTwips * perTwip;
    const qreal factor = std::max(0.5, std::min(client.width() / design.width(), client.height() / design.height()));
    const QSizeF shown = design * factor;
    const QPointF corner(std::max(0.0, (client.width() - shown.width()) / 2),
                         std::max(0.0, (client.height() - shown.height()) / 2));
    return {factor, QRectF(corner, shown), perTwip};
}

// The pixels a rectangle of the design covers in the window, unrounded.
QRectF designRect(const Fit &fit, QRectF twips)
{
    const qreal k = fit.factor * fit.pixelsPerTwip;
    return QRectF(fit.board.topLeft() + twips.topLeft() * k, twips.size() * k);
}

// True when `shown` is `meant` to within a pixel on every edge.
bool withinAPixel(const QRect &shown, const QRectF &meant)
{
    return std::abs(shown.left() - meant.left()) <= 1 && std::abs(shown.top() - meant.top()) <= 1
            && std::abs(shown.width() - meant.width()) <= 1 && std::abs(shown.height() - meant.height()) <= 1;
}

// The pixels of a side's colour on each side of a widget's edge (top, bottom, left, right),
// counted in the screen's pixels across the side's middle, from 2 pixels outside over `span`.
struct SideRuns
{
    int top;
    int bottom;
    int left;
    int right;
};

SideRuns sideRuns(const QImage &shown, const QWidget &widget, int span, const QColor &topLeft,
                  const QColor &bottomRight)
{
    const qreal dpr = widget.devicePixelRatioF();
    const QRectF edge(QPointF(widget.geometry().topLeft()) * dpr, QSizeF(widget.size()) * dpr);
    const int middleX = qRound(edge.center().x());
    const int middleY = qRound(edge.center().y());
    auto run = [&shown, span](QPoint from, QPoint step, const QColor &colour) {
        int found = 0;
        int count = span;
        for (QPoint at = from; count-- > 0; at += step)
            found += shown.pixelColor(at) == colour;
        return found;
    };
    return {run(QPoint(middleX, qFloor(edge.top()) - 2), QPoint(0, 1), topLeft),
            run(QPoint(middleX, qCeil(edge.bottom()) + 1), QPoint(0, -1), bottomRight),
            run(QPoint(qFloor(edge.left()) - 2, middleY), QPoint(1, 0), topLeft),
            run(QPoint(qCeil(edge.right()) + 1, middleY), QPoint(-1, 0), bottomRight)};
}

QString describe(const SideRuns &runs, int meant)
{
    return QStringLiteral("top %1, bottom %2, left %3, right %4 against %5")
            .arg(runs.top).arg(runs.bottom).arg(runs.left).arg(runs.right).arg(meant);
}

bool allAre(const SideRuns &runs, int meant)
{
    return runs.top == meant && runs.bottom == meant && runs.left == meant && runs.right == meant;
}

QString describe(const QRect &shown, const QRectF &meant)
{
    return QStringLiteral("shown (%1, %2, %3 x %4), meant (%5, %6, %7 x %8)")
            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
            .arg(meant.x()).arg(meant.y()).arg(meant.width()).arg(meant.height());
}

// A folder holding a test, and a player window on it, not yet shown.
struct Player
{
    explicit Player(QList<int> orders = {1, 3}, const QStringList &entries = sentences())
    {
        writeTestFile(dir.path(), entries);
        window = std::make_unique<player::Form1>(std::make_unique<FixedOrders>(orders));
        loadTestFrom(*window, dir.path());
    }

    QLabel *label(int n) const { return window->label(n); }

    // Ticks every QuickTick ms instead of every two seconds, the deal coming as soon.
    void tickQuickly() const { window->setTickInterval(QuickTick); }

    bool waitForDeal() const
    {
        return QTest::qWaitFor([this] { return window->board().dealt() && !window->timer2().isActive(); },
                               DealWait);
    }

    // The window point of a place on the board, in twips.
    QPoint at(QPointF twips) const { return window->scale().toWindow(twips.x(), twips.y()); }

    QTemporaryDir dir;
    std::unique_ptr<player::Form1> window;
};

constexpr QSizeF PlayerDesign(14925, 10950);
constexpr QSizeF EditorDesign(15240, 10695);

} // namespace

class FitTest : public QObject
{
    Q_OBJECT

private slots:
    void playerFitsItsWindow_data();
    void playerFitsItsWindow();
    void editorFitsItsWindow_data();
    void editorFitsItsWindow();
    void windowsStopShrinkingAtHalfTheDesign();
    void dragCountsAsAtTheDesignSize_data();
    void dragCountsAsAtTheDesignSize();
    void joinedSentencesEndInTheWindow_data();
    void joinedSentencesEndInTheWindow();
    void resizeMovesNoCardOnTheBoard();
    void boxesKeepTextAndCaretWhileResized();
    void savedLineFitsAtEverySize_data();
    void savedLineFitsAtEverySize();
    void framesAsWideOnEverySide_data();
    void framesAsWideOnEverySide();
    void linesAsThickAsTheBoardMakesThem_data();
    void linesAsThickAsTheBoardMakesThem();
    void buttonEdgeAsWideOnEverySide_data();
    void buttonEdgeAsWideOnEverySide();
};

// Client sizes of maximised windows on the screens of classrooms, their taskbars taken off.
static void clientSizes()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("client");
    QTest::newRow("design size") << "96 dpi" << QSize();
    QTest::newRow("1366x768 laptop") << "96 dpi" << QSize(1366, 705);
    QTest::newRow("1366x768 at 125 %") << "96 dpi, ratio 1.25" << QSize(1093, 560);
    QTest::newRow("1024x600 netbook") << "96 dpi" << QSize(1024, 545);
    QTest::newRow("1920x1080 whiteboard") << "96 dpi" << QSize(1920, 1017);
    QTest::newRow("1920x1080 at 150 %, Windows") << "144 dpi" << QSize(1920, 1010);
    QTest::newRow("3840x2160 at 200 %") << "96 dpi, ratio 2" << QSize(1920, 1040);
    QTest::newRow("3840x2160 at 100 %") << "96 dpi" << QSize(3840, 2100);
    QTest::newRow("portrait 800x1280") << "96 dpi, ratio 1.25" << QSize(640, 980);
    QTest::newRow("half the design") << "96 dpi" << QSize(498, 365);
}

void FitTest::playerFitsItsWindow_data()
{
    clientSizes();
}

void FitTest::playerFitsItsWindow()
{
    QFETCH(QString, screen);
    QFETCH(QSize, client);
    Player player;
    player.tickQuickly();
    player::Form1 &window = *player.window;
    if (client.isEmpty())
        client = window.size();
    QVERIFY(showOn(window, screen, client));
    QCOMPARE(window.size(), client);
    const Fit fit = expectedFit(window, PlayerDesign, client);
    QVERIFY2(std::abs(window.scale().factor() - fit.factor) < 1e-3,
             qPrintable(QString::number(window.scale().factor())));
    QVERIFY(player.waitForDeal());

    // Every control where the design puts it, as large as the design makes it at this factor,
    // and inside the client area.
    struct Designed
    {
        const char *name;
        QRectF twips;
    };
    const Designed designed[] = {
        {"Image1", {120, 7680, 2895, 1815}},
        {"Image2", {10800, 8640, 3975, 2415}},
        {"Line1_0", {840, 120, 14040, 0}},
        {"Line1_2", {840, 6600, 14040, 0}},
    };
    // The tick picture reaches 105 twips below the design's client area, as it always did.
    const QRect area = window.rect().adjusted(0, 0, 0, qCeil(designRect(fit, {0, 0, 0, 105}).height()));
    for (const Designed &control : designed) {
        auto *widget = window.findChild<QWidget *>(QLatin1String(control.name));
        QVERIFY(widget);
        QRectF meant = designRect(fit, control.twips);
        if (meant.height() == 0) {
            // A line: two pixels at the design size, never less than one. Its band is laid in the
            // screen's pixels (see linesAsThickAsTheBoardMakesThem), so its widget, in whole
            // logical pixels, may reach a pixel further above and below.
            meant.adjust(0, -fit.factor, 0, std::max(1.0, 2 * fit.factor) - fit.factor);
            const QRect shown = widget->geometry();
            const qreal middle = shown.top() + shown.height() / 2.0;
            QVERIFY2(std::abs(shown.left() - meant.left()) <= 1 && std::abs(shown.width() - meant.width()) <= 1
                             && std::abs(middle - meant.center().y()) <= 1 && shown.height() <= meant.height() + 2,
                     qPrintable(control.name + QStringLiteral(": ") + describe(shown, meant)));
        } else {
            QVERIFY2(withinAPixel(widget->geometry(), meant),
                     qPrintable(control.name + QStringLiteral(": ") + describe(widget->geometry(), meant)));
        }
        QVERIFY2(area.contains(widget->geometry()), control.name);
    }
    for (const char *name : {"Image1", "Image2"}) {
        // Decoded at the size shown, in device pixels, and only at that size.
        auto *picture = window.findChild<PictureBox *>(QLatin1String(name));
        QCOMPARE(picture->decoded().size(), picture->size() * window.devicePixelRatioF());
        QCOMPARE(picture->decodes(), 1);
    }
    for (int i = 0; i < 3; ++i) {
        QLabel *score = player.label(25 + i);
        const QPointF meant = designRect(fit, {360, 7800 + 600.0 * i, 0, 0}).topLeft();
        // The score lines lie in a group of their own, placed in the window.
        const QRect placed(score->mapTo(&window, QPoint()), score->size());
        QVERIFY((placed.topLeft() - meant).manhattanLength() <= 2);
        QCOMPARE(score->font().pointSizeF(), 13.5 * window.scale().factor());
        QVERIFY(window.rect().contains(placed));
        QVERIFY(score->parentWidget()->rect().contains(score->geometry()));
    }
    // The rows of the deal between the two lines, above the chalkboard, as at the design size.
    const QRect line0 = window.findChild<QWidget *>(QStringLiteral("Line1_0"))->geometry();
    const QRect line2 = window.findChild<QWidget *>(QStringLiteral("Line1_2"))->geometry();
    const QRect chalkboard = window.findChild<QWidget *>(QStringLiteral("Image1"))->geometry();
    for (int n = 1; n <= 24; ++n) {
        QLabel *card = player.label(n);
        const QByteArray name = card->objectName().toLatin1();
        QVERIFY2(card->isVisible(), name);
        QCOMPARE(card->font().pointSizeF(), 14.25 * window.scale().factor());
        const Place place = window.board().card(n).place;
        QVERIFY2(withinAPixel(QRect(card->pos(), QSize()), designRect(fit, {place.left, place.top, 0, 0})), name);
        QVERIFY2(card->y() > line0.bottom() && card->y() < line2.top(), name);
        QVERIFY2(card->geometry().bottom() < chalkboard.top(), name);
        QVERIFY2(window.rect().contains(card->geometry()), name);
    }
    QVERIFY(window.dealHeight() > PlayerDesign.height());

    // The margins in the window's own grey; one pair of them is empty.
    QVERIFY(std::min(fit.board.left(), fit.board.top()) <= 1);
    const QImage shown = window.grab().toImage();
    const QPoint corner(int(fit.board.left()) / 2, int(fit.board.top()) / 2);
    const QPoint farCorner = window.rect().bottomRight() - corner;
    QCOMPARE(shown.pixelColor(shown.rect().topLeft() + corner * window.devicePixelRatioF()), QColor(224, 224, 224));
    QCOMPARE(shown.pixelColor(farCorner * window.devicePixelRatioF()), QColor(224, 224, 224));
}

void FitTest::editorFitsItsWindow_data()
{
    clientSizes();
}

void FitTest::editorFitsItsWindow()
{
    QFETCH(QString, screen);
    QFETCH(QSize, client);
    QTemporaryDir dir;
    editor::Form1 window(dir.path());
    window.load();
    if (client.isEmpty())
        client = window.size();
    QVERIFY(showOn(window, screen, client));
    const Fit fit = expectedFit(window, EditorDesign, client);

    struct Designed
    {
        QString name;
        QRectF twips;
        qreal points;
    };
    QList<Designed> designed = {
        {QStringLiteral("Image1"), {0, 0, 15255, 9855}, 0},
        {QStringLiteral("Image2"), {11640, 8520, 1575, 1335}, 0},
        {QStringLiteral("Command1"), {2040, 8880, 5655, 555}, 18},
    };
    for (int n = 1; n <= 24; ++n)
        designed.append({QStringLiteral("Text%1").arg(n),
                         {n % 2 ? 600.0 : 8040.0, 960 + 600.0 * ((n - 1) / 2), n % 2 ? 7400.0 : 6800.0, 550}, 18});
    // The design area: the chalkboard reaches 15 twips past it on the right.
    const QRect area = window.rect().adjusted(0, 0, 2, 0);
    for (const Designed &control : designed) {
        auto *widget = window.findChild<QWidget *>(control.name);
        QVERIFY(widget);
        const QRectF meant = designRect(fit, control.twips);
        QVERIFY2(withinAPixel(widget->geometry(), meant),
                 qPrintable(control.name + QStringLiteral(": ") + describe(widget->geometry(), meant)));
        QVERIFY2(area.contains(widget->geometry()), qPrintable(control.name));
        if (control.points > 0)
            QCOMPARE(widget->font().pointSizeF(), control.points * fit.factor);
    }
    // Each piece of the board decoded once, though the window was made at its design size and
    // shown at another: at the size its part shows, in device pixels, or, for those stretched as
    // they are painted, at its own where it shows larger. The pieces cover the board whole.
    auto *chalkboard = window.findChild<PiecedPictureBox *>(QStringLiteral("Image1"));
    QVERIFY(chalkboard);
    QCOMPARE(chalkboard->pieces(), 5);
    QRegion covered;
    int pieceArea = 0;
    for (int n = 0; n < chalkboard->pieces(); ++n) {
        const QRect part = chalkboard->shownPart(n);
        covered += part;
        pieceArea += part.width() * part.height();
        const QSize pixels = part.size() * window.devicePixelRatioF();
        const QSize decoded = chalkboard->decoded(n).size();
        QVERIFY2(decoded == pixels || (decoded.width() <= pixels.width() && decoded.height() <= pixels.height()),
                 qPrintable(QStringLiteral("piece %1: %2 x %3 for %4 x %5")
                                    .arg(n).arg(decoded.width()).arg(decoded.height())
                                    .arg(pixels.width()).arg(pixels.height())));
        QCOMPARE(chalkboard->decodes(n), 1);
    }
    QCOMPARE(covered, QRegion(chalkboard->rect()));
    QCOMPARE(pieceArea, chalkboard->width() * chalkboard->height());
    // The instruction lines start where the design puts them, on the board, as large as their
    // letters, which are set at the board's size.
    for (const auto &[name, left, top] : {std::tuple("Label1", 1680, 600), std::tuple("Label2", 720, 8400)}) {
        auto *label = window.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(withinAPixel(QRect(label->pos(), QSize()), designRect(fit, QRectF(left, top, 0, 0))));
        QCOMPARE(label->font().pointSizeF(), 14.25 * fit.factor);
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY2(chalkboard->geometry().contains(label->geometry()), name);
    }
    // The margins are white.
    window.findChild<QWidget *>(QStringLiteral("buttonFocusFrame"))->hide(); // it lies on the button's edge
    const QImage shown = window.grab().toImage();
    if (fit.board.left() >= 4)
        QCOMPARE(shown.pixelColor(QPoint(1, client.height() / 2) * window.devicePixelRatioF()), QColor(Qt::white));
    // The button's raised edge, white along its top, as wide as the board makes it: two pixels
    // at the design size, never less than one.
    const qreal dpr = window.devicePixelRatioF();
    const QRect button = window.findChild<QWidget *>(QStringLiteral("Command1"))->geometry();
    const int x = qRound(button.center().x() * dpr);
    const qreal meant = std::max(1, qRound(2 * fit.factor)) * dpr;
    // Counted from a pixel above the button to a few below its edge: at a fractional ratio the
    // edge need not start on a whole device pixel.
    int edge = 0;
    const int top = qFloor(button.top() * dpr);
    for (int y = top - 1; y <= top + qCeil(meant) + 2; ++y)
        edge += qGray(shown.pixel(x, y)) > 200;
    QVERIFY2(std::abs(edge - meant) <= 1, qPrintable(QStringLiteral("%1 against %2").arg(edge).arg(meant)));
}

void FitTest::windowsStopShrinkingAtHalfTheDesign()
{
    Player player;
    QTemporaryDir dir;
    editor::Form1 editor(dir.path());
    for (QWidget *window : {static_cast<QWidget *>(player.window.get()), static_cast<QWidget *>(&editor)}) {
        const QSize design = window->size();
        QVERIFY(showOn(*window, QStringLiteral("96 dpi"), QSize(200, 150)));
        QCOMPARE(window->size(), window->minimumSize());
        QVERIFY(std::abs(window->width() - design.width() / 2.0) <= 1);
        QVERIFY(std::abs(window->height() - design.height() / 2.0) <= 1);
    }
    QCOMPARE(player.window->scale().factor(), 0.5);
    QCOMPARE(player.window->scale().origin(), QPoint(0, 0));
}

void FitTest::dragCountsAsAtTheDesignSize_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QString>("screen");
    QTest::newRow("0.6") << 0.6 << "96 dpi";
    QTest::newRow("2.0") << 2.0 << "96 dpi";
    QTest::newRow("2.0, ratio 1.25") << 2.0 << "96 dpi, ratio 1.25";
    QTest::newRow("1.5 at 144 dpi") << 1.5 << "144 dpi";
}

void FitTest::dragCountsAsAtTheDesignSize()
{
    QFETCH(qreal, factor);
    QFETCH(QString, screen);

    // Drags given on the board: card n's corner taken to card m's corner and on by an offset in
    // twips, well clear of the rule's edges (1000 across, 100 down) at every factor: a join from
    // either side, a drop near nothing, a wrong drop, a drop near two wrong cards at once.
    struct Drag
    {
        int n;
        int m;
        QPointF offset;
    };
    const Drag drags[] = {
        {1, 2, {600, 40}},  {4, 3, {-700, -50}}, {5, 8, {0, 160}},   {7, 10, {300, 0}},
        {9, 12, {850, 60}}, {12, 11, {0, 0}},    {13, 14, {-30, 30}},
    };

    // What the board says after the drags: counts, captions, colours, what shows; or what went
    // wrong on the way.
    auto play = [&drags](qreal scaleWanted, const QString &screenName) -> QString {
        Player player;
        player::Form1 &window = *player.window;
        const qreal perTwip = screenOf(screenName)->logicalDotsPerInchY() / 1440.0;
        const QSize client(qCeil(PlayerDesign.width() * perTwip * scaleWanted),
                           qCeil(PlayerDesign.height() * perTwip * scaleWanted) + 40);
        if (!showOn(window, screenName, client) || !player.waitForDeal())
            return QStringLiteral("no deal");
        if (std::abs(window.scale().factor() - scaleWanted) > 0.01)
            return QStringLiteral("scale %1").arg(window.scale().factor());
        // A pixel of the pointer, in the board's twips.
        const qreal pixel = 1 / (perTwip * window.scale().factor());
        QStringList lines;
        for (const Drag &drag : drags) {
            const Place from = window.board().card(drag.n).place;
            const Place to = window.board().card(drag.m).place;
            // Pressed at the card's centre; its corner should land on the target's plus the offset.
            const QPoint press = player.label(drag.n)->geometry().center();
            const QPoint release = press + player.at({to.left + drag.offset.x(), to.top + drag.offset.y()})
                    - player.at({from.left, from.top});
            QTest::mousePress(&window, Qt::LeftButton, {}, press);
            for (int step = 1; step <= 3; ++step)
                QTest::mouseMove(&window, press + (release - press) * step / 3);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, release);
            // The card moved by what the pointer moved, in the board's twips.
            const Place now = window.board().card(drag.n).place;
            const QPointF moved(now.left - from.left, now.top - from.top);
            const QPointF pointer = QPointF(release - press) / (perTwip * window.scale().factor());
            if ((moved - pointer).manhattanLength() > 0.05)
                return QStringLiteral("card %1 moved by (%2, %3), the pointer by (%4, %5)")
                        .arg(drag.n).arg(moved.x()).arg(moved.y()).arg(pointer.x()).arg(pointer.y());
            // Dropped where it was meant to be, to within the pointer's pixels.
            const QPointF off(now.left - to.left - drag.offset.x(), now.top - to.top - drag.offset.y());
            if (std::abs(off.x()) > pixel || std::abs(off.y()) > pixel)
                return QStringLiteral("card %1 dropped (%2, %3) off").arg(drag.n).arg(off.x()).arg(off.y());
        }
        const BoardState &board = window.board();
        lines << QStringLiteral("v1 %1, p1 %2").arg(board.v1().value_or(-1)).arg(board.p1().value_or(-1));
        for (int n = 1; n <= 24; ++n)
            lines << QStringLiteral("%1: %2, %3, %4")
                             .arg(n).arg(board.card(n).caption).arg(board.card(n).visible)
                             .arg(board.card(n).foreColor, 8, 16, QLatin1Char('0'));
        for (int n = 25; n <= 27; ++n)
            lines << player.label(n)->text();
        return lines.join(QLatin1Char('\n'));
    };

    const QString atDesign = play(1.0, QStringLiteral("96 dpi"));
    QCOMPARE(play(factor, screen), atDesign);
    // The drags did count: four joins from either side and two wrong drops.
    QVERIFY2(atDesign.contains(QStringLiteral("v1 4, p1 2")), qPrintable(atDesign));
}

void FitTest::joinedSentencesEndInTheWindow_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("client");
    QTest::newRow("1024x768 with a taskbar") << "96 dpi" << QSize(1024, 705);
    QTest::newRow("4:3 tablet, the whole page") << "96 dpi" << QSize(1024, 768);
    QTest::newRow("1366x768 at 150 %") << "96 dpi, ratio 1.5" << QSize(911, 472);
}

void FitTest::joinedSentencesEndInTheWindow()
{
    QFETCH(QString, screen);
    QFETCH(QSize, client);
    // The sample's pairs, each beginning dropped a little right of its ending's corner, where a
    // pupil leaves it: the long ones would reach past the board's right edge.
    const QStringList sample = readTestFileAt(QStringLiteral(SAMPLE_TEST_PATH));
    Player player({2, 1}, sample);
    player.tickQuickly();
    player::Form1 &window = *player.window;
    QVERIFY(showOn(window, screen, client));
    QVERIFY(player.waitForDeal());
    const int rightEdge = player.at({14925, 0}).x();
    QVERIFY(rightEdge <= window.width());
    int moved = 0;
    for (int k = 1; k <= 12; ++k) {
        const int n = 2 * k - 1;
        const Place ending = window.board().card(n + 1).place;
        const QPoint press = player.label(n)->geometry().center();
        const QPoint release = press + player.at({ending.left + 900, ending.top + 30})
                - player.label(n)->pos();
        QTest::mousePress(&window, Qt::LeftButton, {}, press);
        QTest::mouseMove(&window, (press + release) / 2);
        QTest::mouseMove(&window, release);
        const float top = window.board().card(n).place.top;
        QTest::mouseRelease(&window, Qt::LeftButton, {}, release);
        QVERIFY2(window.board().pairLocked(k), qPrintable(sample[n - 1]));
        // Whole in the window, at the height it was dropped, the board tracking where it shows.
        const QRect sentence = player.label(n)->geometry();
        const QByteArray said = player.label(n)->text().toUtf8();
        QVERIFY2(sentence.right() < rightEdge + 1 && sentence.left() >= 0, said + " at " + QByteArray::number(sentence.right()));
        const Place place = window.board().card(n).place;
        QCOMPARE(place.top, top);
        QCOMPARE(window.board().trackedPosition(n).left, place.left);
        QCOMPARE(sentence.topLeft(), player.at({place.left, place.top}));
        moved += place.left < ending.left + 899;
    }
    // Some of the sample's sentences are long enough to have moved, and only those.
    QVERIFY(moved > 0 && moved < 12);
    QCOMPARE(window.board().v1(), std::optional<qint64>(12));
    QCOMPARE(window.board().p1(), std::nullopt);
}

void FitTest::resizeMovesNoCardOnTheBoard()
{
    Player player;
    player::Form1 &window = *player.window;
    QVERIFY(showOn(window, QStringLiteral("96 dpi"), QSize(1366, 705)));
    QVERIFY(player.waitForDeal());
    const BoardState &board = window.board();
    std::array<Place, 25> before;
    for (int n = 1; n <= 24; ++n)
        before[n] = board.card(n).place;

    // A drag begun at one size, the window made larger and smaller under it, and ended at
    // another size onto the partner: the card follows the pointer at every size and joins.
    const QPoint press = player.label(1)->geometry().center();
    // The grab point on the card, in twips: the same at every size.
    const QPointF grab = QPointF(press - player.label(1)->pos()) * 15 / window.scale().factor();
    QTest::mousePress(&window, Qt::LeftButton, {}, press);
    QTest::mouseMove(&window, press + QPoint(20, 10));
    const Place dragged = board.card(1).place;
    for (const QSize &size : {QSize(3000, 2000), QSize(700, 600), QSize(1920, 1017)}) {
        window.resize(size);
        QCOMPARE(window.size(), size);
        for (int n = 1; n <= 24; ++n) {
            const Place place = board.card(n).place;
            const Place was = n == 1 ? dragged : before[n];
            QCOMPARE(place.left, was.left);
            QCOMPARE(place.top, was.top);
            QCOMPARE(player.label(n)->pos(), player.at({place.left, place.top}));
        }
    }
    const Place partner = board.card(2).place;
    const QPoint onto = player.at(QPointF(partner.left, partner.top) + grab);
    QTest::mouseMove(&window, onto);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, onto);
    QVERIFY(player.label(2)->isHidden());
    QCOMPARE(player.label(25)->text(), QStringLiteral("Так 1"));
    // Its corner on its partner's, to within a pixel of the pointer.
    const qreal pixel = 15 / window.scale().factor();
    QVERIFY2(std::abs(board.card(1).place.left - partner.left) <= pixel
                     && std::abs(board.card(1).place.top - partner.top) <= pixel,
             qPrintable(QStringLiteral("(%1, %2) against (%3, %4)")
                                .arg(board.card(1).place.left).arg(board.card(1).place.top)
                                .arg(partner.left).arg(partner.top)));
}

void FitTest::boxesKeepTextAndCaretWhileResized()
{
    QTemporaryDir dir;
    editor::Form1 window(dir.path());
    window.load();
    QVERIFY(showOn(window, QStringLiteral("96 dpi"), window.size()));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *text1 = window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    auto *text7 = window.findChild<QLineEdit *>(QStringLiteral("Text7"));
    QVERIFY(text1 && text7);
    text1->setPlainText(QStringLiteral("Ґава сіла\nна тин,"));
    QTextCursor cursor = text1->textCursor();
    cursor.setPosition(4);
    text1->setTextCursor(cursor);
    text7->setFocus();
    text7->setText(QStringLiteral("їжак пішов"));
    text7->setCursorPosition(3);

    for (const QSize &size : {QSize(1920, 1017), QSize(600, 450), QSize(3840, 2100)}) {
        window.resize(size);
        QCOMPARE(text7->text(), QStringLiteral("їжак пішов"));
        QCOMPARE(text7->cursorPosition(), 3);
        QCOMPARE(QApplication::focusWidget(), text7);
        QCOMPARE(text1->toPlainText(), QStringLiteral("Ґава сіла\nна тин,"));
        QCOMPARE(text1->textCursor().position(), 4);
        // The focus frame lies on the box at every size.
        auto *frame = window.findChild<QWidget *>(QStringLiteral("boxFocusFrame"));
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->geometry(), text7->geometry());
    }
    // Typing goes on at the caret.
    QTest::keyClicks(text7, QStringLiteral("-"));
    QCOMPARE(text7->text(), QStringLiteral("їжа-к пішов"));
}

void FitTest::savedLineFitsAtEverySize_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("96 dpi") << "96 dpi";
    QTest::newRow("96 dpi, ratio 1.25") << "96 dpi, ratio 1.25";
    QTest::newRow("144 dpi") << "144 dpi";
}

void FitTest::savedLineFitsAtEverySize()
{
    QFETCH(QString, screen);
    // Two folders of some 200 bytes each: a path far longer than the line at any size.
    QTemporaryDir dir;
    const QString longName = QStringLiteral("Тести для третього класу ").repeated(4).trimmed();
    const QString folder = dir.filePath(longName + QLatin1Char('/') + longName);
    QVERIFY(QDir().mkpath(folder));
    editor::Form1 window(folder);
    window.load();
    QVERIFY(showOn(window, screen, window.size()));
    // A whole test, which saves without a question.
    window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("початок"));
    for (int n = 2; n <= TestEntryCount; ++n)
        window.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n))->setText(QStringLiteral("кінець"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    auto *line = window.findChild<QLabel *>(QStringLiteral("doneLine"));
    QVERIFY(line && line->isVisible());
    const QString path = testFilePath(folder);
    QVERIFY(line->toolTip().contains(path));
    const QString told = line->toolTip();

    // Larger and smaller than the design, each resize from the size before.
    for (const QSize &size : {QSize(1920, 1017), QSize(800, 560), QSize(3840, 2100), QSize(1093, 560),
                              QSize(1366, 705), QSize(900, 640)}) {
        window.resize(size);
        const QString shown = line->text();
        // All of it shows, under the board, as wide as one line of the line's letters: the path
        // cut in its middle, what was done whole, and the whole of it in the tooltip.
        QVERIFY2(line->heightForWidth(line->width()) <= line->height(), qPrintable(shown));
        QVERIFY2(QFontMetrics(line->font()).horizontalAdvance(shown) <= line->width(), qPrintable(shown));
        QVERIFY(window.rect().contains(line->geometry()));
        QVERIFY2(!line->geometry().intersects(window.findChild<QWidget *>(QStringLiteral("Image1"))->geometry()),
                 qPrintable(shown));
        QVERIFY2(shown.startsWith(QStringLiteral("Тест записано: ")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("Тест.txt. Гра покаже його під час наступного запуску.")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QCOMPARE(line->toolTip(), told);
    }
}

void FitTest::framesAsWideOnEverySide_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("client");
    QTest::newRow("design size, ratio 1.25") << "96 dpi, ratio 1.25" << QSize();
    QTest::newRow("1366x768 at 125 %") << "96 dpi, ratio 1.25" << QSize(1093, 560);
    QTest::newRow("portrait 800x1280") << "96 dpi, ratio 1.25" << QSize(640, 980);
    QTest::newRow("3840x2160 at 200 %") << "96 dpi, ratio 2" << QSize(1920, 1040);
    QTest::newRow("1024x600 netbook") << "96 dpi" << QSize(1024, 545);
}

void FitTest::framesAsWideOnEverySide()
{
    QFETCH(QString, screen);
    QFETCH(QSize, client);
    QTemporaryDir dir;
    editor::Form1 window(dir.path());
    window.load();
    QVERIFY(showOn(window, screen, client.isEmpty() ? window.size() : client));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text7"));
    box->setFocus();
    auto *frame = window.findChild<QWidget *>(QStringLiteral("boxFocusFrame"));
    QVERIFY(frame && frame->isVisible());
    const Fit fit = expectedFit(window, EditorDesign, window.size());

    // The box's yellow frame, three pixels at the design size, as many of the screen's pixels
    // on each of its four sides, at a fractional ratio too.
    const qreal dpr = window.devicePixelRatioF();
    const int meant = std::max(1, qRound(3 * fit.factor * dpr));
    const QColor yellow(255, 255, 0);
    const SideRuns sides = sideRuns(window.grab().toImage(), *frame, meant + 4, yellow, yellow);
    QVERIFY2(allAre(sides, meant), qPrintable(describe(sides, meant)));
}

void FitTest::linesAsThickAsTheBoardMakesThem_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("client");
    QTest::newRow("1366x768 at 150 %, Windows") << "96 dpi, ratio 1.5" << QSize(910, 472);
    QTest::newRow("design size, ratio 1.5") << "96 dpi, ratio 1.5" << QSize();
    QTest::newRow("1366x768 at 125 %") << "96 dpi, ratio 1.25" << QSize(1093, 560);
    QTest::newRow("3840x2160 at 200 %") << "96 dpi, ratio 2" << QSize(1920, 1040);
    QTest::newRow("1024x600 netbook") << "96 dpi" << QSize(1024, 545);
}

void FitTest::linesAsThickAsTheBoardMakesThem()
{
    QFETCH(QString, screen);
    QFETCH(QSize, client);
    Player player;
    player::Form1 &window = *player.window;
    QVERIFY(showOn(window, screen, client.isEmpty() ? window.size() : client));
    const Fit fit = expectedFit(window, PlayerDesign, window.size());

    // Both lines along the rows, two pixels at the design size, as many of the screen's pixels
    // thick as the board makes them, wherever they lie at a fractional ratio.
    const qreal dpr = window.devicePixelRatioF();
    const int meant = std::max(1, qRound(2 * fit.factor * dpr));
    const QImage shown = window.grab().toImage();
    for (const char *name : {"Line1_0", "Line1_2"}) {
        auto *line = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY(line && line->isVisible());
        const QColor colour = line->palette().color(QPalette::Window);
        const QRect place = line->geometry();
        QVERIFY(!place.isEmpty());
        int thickness = 0;
        for (const int x : {place.left() + 10, place.center().x(), place.right() - 10}) {
            int run = 0;
            for (int y = qFloor((place.top() - 2) * dpr); y <= qCeil((place.bottom() + 3) * dpr); ++y)
                run += shown.pixelColor(qRound(x * dpr), y) == colour;
            QVERIFY2(x == place.left() + 10 || run == thickness,
                     qPrintable(QStringLiteral("%1: %2 and %3 pixels").arg(QLatin1String(name)).arg(thickness).arg(run)));
            thickness = run;
        }
        QVERIFY2(thickness == meant,
                 qPrintable(QStringLiteral("%1: %2 pixels against %3").arg(QLatin1String(name)).arg(thickness).arg(meant)));
    }
}

void FitTest::buttonEdgeAsWideOnEverySide_data()
{
    linesAsThickAsTheBoardMakesThem_data();
}

void FitTest::buttonEdgeAsWideOnEverySide()
{
    QFETCH(QString, screen);
    QFETCH(QSize, client);
    QTemporaryDir dir;
    editor::Form1 window(dir.path());
    window.load();
    QVERIFY(showOn(window, screen, client.isEmpty() ? window.size() : client));
    // The focus frame, which lies over the button's edge, elsewhere.
    window.findChild<QLineEdit *>(QStringLiteral("Text7"))->setFocus();
    auto *button = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(button);
    const Fit fit = expectedFit(window, EditorDesign, window.size());

    // The raised edge, two pixels at the design size: white above and on the left, black below
    // and on the right, as many of the screen's pixels on each side; pressed, the other way round.
    const qreal dpr = window.devicePixelRatioF();
    const int meant = std::max(1, qRound(2 * fit.factor * dpr));
    const SideRuns raised = sideRuns(window.grab().toImage(), *button, meant + 4, Qt::white, Qt::black);
    QVERIFY2(allAre(raised, meant), qPrintable(describe(raised, meant)));
    button->setDown(true);
    const SideRuns pressed = sideRuns(window.grab().toImage(), *button, meant + 4, Qt::black, Qt::white);
    QVERIFY2(allAre(pressed, meant), qPrintable(describe(pressed, meant)));
}

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    if (!folder.isValid() || !writeScreenConfig(config))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    FitTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fit.moc"

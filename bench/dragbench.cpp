// SPDX-License-Identifier: GPL-3.0-or-later
// Drags a card across a maximised 1920 x 1080 player window on the offscreen platform and times
// every mouse move, against the time of repainting one card-sized area of the window alone.
//
//   dragbench [--scale F]
//
// With --scale the screen has F times as many pixels each way and Qt scales by F, as a 4K
// whiteboard at 200 % does: the window is as large as at 1, in F x F the pixels. The factor is
// Qt's own (QT_SCALE_FACTOR, as on an X11 desktop), not the offscreen screen's pixel ratio: with
// that the offscreen backing store stays at one pixel per logical pixel, and a move would paint
// a quarter of the pixels a real screen at 200 % gets.

// Mouse events go through the window system, so that Qt routes them to the card under the
// pointer and keeps the implicit grab, as with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "stats.h"

#include <form1.h>
#include <randomsource.h>
#include <testfile.h>
#include <testplace.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MoveCount = 1000;
// The screen, in the pixels the programs count in.
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
constexpr int DealWait = 5000;
// The card dragged: the first ending, which lies over the beginnings.
constexpr int DraggedCard = 2;
constexpr double Pi = 3.14159265358979323846;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The same deal every run, so that runs are comparable.
class FixedDeal : public RandomSource
{
public:
    double uniform() override { return 0.375; }
};

// Counts paint events and the area they cover, for every object it filters.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    qint64 area = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                area += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

// Where the pointer is after move i (0-based) of the drag that starts at `from`: out to the
// right edge, across to the left edge and back to the start, waving up and down, so that the
// card passes over every column of the board.
QPoint pathPoint(int i, QPoint from, QSize window)
{
    constexpr int Margin = 40;
    const double left = Margin;
    const double right = window.width() - Margin;
    const double outward = right - from.x();
    const double across = right - left;
    const double back = from.x() - left;
    const double travelled = (outward + across + back) * (i + 1) / MoveCount;
    double x;
    if (travelled < outward)
        x = from.x() + travelled;
    else if (travelled < outward + across)
        x = right - (travelled - outward);
    else
        x = left + (travelled - outward - across);
    const double amplitude = std::min({300.0, double(from.y() - Margin),
                                       double(window.height() - Margin - from.y())});
    const double y = from.y() + amplitude * std::sin(2 * Pi * 3 * (i + 1) / MoveCount);
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

// A platform screen of the classroom's size in the pixels of the given scale. Without window
// frames a maximised window's client area is the whole screen.
bool writeScreenConfig(const QString &path, double scale)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "bench",
"x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})")
                       .arg(qRound(ScreenWidth * scale))
                       .arg(qRound(ScreenHeight * scale))
                       .toUtf8());
    return file.flush();
}

void printRow(const char *what, const std::vector<double> &us)
{
    double total = 0;
    for (double sample : us)
        total += sample;
    std::printf("%-26s %10.1f %10.1f %10.1f\n", what, bench::median(us), bench::percentile(us, 0.99),
                total / 1000);
}

} // namespace

int main(int argc, char *argv[])
{
    double scale = 1;
    if (argc == 3 && std::string(argv[1]) == "--scale")
        scale = std::atof(argv[2]);
    if ((argc != 1 && argc != 3) || !(scale >= 0.5 && scale <= 4)) {
        std::fprintf(stderr, "usage: dragbench [--scale F], F from 0.5 to 4\n");
        return 2;
    }
    argc = 1;
    // The figures at another scale are named for it.
    const std::string suffix = scale == 1 ? std::string() : "_x" + QString::number(scale).toStdString();

    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    if (!folder.isValid() || !writeScreenConfig(config, scale)) {
        std::fprintf(stderr, "dragbench: cannot write in the temporary folder\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QApplication app(argc, argv);

    if (!QFile::copy(QStringLiteral(SAMPLE_TEST_PATH), testFilePath(folder.path()))) {
        std::fprintf(stderr, "dragbench: cannot place the sample test\n");
        return 1;
    }
    player::Form1 window(std::make_unique<FixedDeal>());
    bool taken = false;
    takeTest(folder.path(), [&](const TakenTest &test) {
        if (test.error) {
            std::fprintf(stderr, "dragbench: %s\n", test.error->what());
            return;
        }
        window.load(test.entries);
        taken = true;
    });
    if (!taken)
        return 1;
    window.showMaximized();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "dragbench: the window was never shown\n");
        return 1;
    }
    // Should the platform ignore the screen size, the window still gets the classroom's size.
    if (window.size() != QSize(ScreenWidth, ScreenHeight))
        window.setGeometry(0, 0, ScreenWidth, ScreenHeight);
    if (!QTest::qWaitFor([&window] { return window.board().dealt() && !window.timer2().isActive(); },
                         DealWait)) {
        std::fprintf(stderr, "dragbench: the cards were not dealt\n");
        return 1;
    }

    QLabel *card = window.label(DraggedCard);
    const QRect cardRect = card->geometry();
    const QPoint from = cardRect.center();
    const QSize size = window.size();

    // Each move is timed around QTest::mouseMove, which hands the event to Qt synchronously and
    // then processes the posted events. Those include the update request that the card's move
    // raised, so the time covers the card's handler, the board, the repaint of exactly the area
    // the move dirtied (where the card was and where it is) and the flush of the backing store:
    // what a real move costs. Repainting the whole window instead would time work a move never
    // does; the paint counts below confirm the repaint did happen inside each move.
    PaintCounter cardPaints;
    card->installEventFilter(&cardPaints);
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    std::vector<double> moveUs;
    moveUs.reserve(MoveCount);
    int movesThatMoved = 0;
    int movesThatRepainted = 0;
    for (int i = 0; i < MoveCount; ++i) {
        const QPoint to = pathPoint(i, from, size);
        const QPoint before = card->pos();
        const int paintsBefore = cardPaints.paints;
        const auto start = Clock::now();
        QTest::mouseMove(&window, to);
        moveUs.push_back(microsecondsSince(start));
        movesThatMoved += card->pos() != before;
        movesThatRepainted += cardPaints.paints > paintsBefore;
    }
    card->removeEventFilter(&cardPaints);

    // Untimed: what a move repaints, counted over every widget.
    constexpr int CheckMoves = 100;
    PaintCounter allPaints;
    app.installEventFilter(&allPaints);
    for (int i = 0; i < CheckMoves; ++i)
        QTest::mouseMove(&window, pathPoint(i, from, size));
    app.removeEventFilter(&allPaints);

    // The same number of synchronous repaints of the area the held card now covers, alone: the
    // background and the card's caption, as a move draws them.
    const QRect cardArea = card->geometry();
    for (int i = 0; i < 20; ++i)
        window.repaint(cardArea);
    std::vector<double> repaintUs;
    repaintUs.reserve(MoveCount);
    for (int i = 0; i < MoveCount; ++i) {
        const auto start = Clock::now();
        window.repaint(cardArea);
        repaintUs.push_back(microsecondsSince(start));
    }
    // Released only now: the drop could join or hide the card.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, pathPoint(CheckMoves - 1, from, size));

    std::printf("Dragging card %d (%dx%d) across the %s%dx%d player window, offscreen, at scale %g "
                "(pixel ratio %g, board %.3f), %d moves\n",
                DraggedCard, cardRect.width(), cardRect.height(),
                window.isMaximized() ? "maximised " : "", size.width(), size.height(), scale,
                window.devicePixelRatioF(), window.scale().factor(), MoveCount);
    std::printf("the card moved on %d and was repainted on %d of the %d moves; a move repainted "
                "%.1f widgets, %.0f px (the card is %d px)\n\n",
                movesThatMoved, movesThatRepainted, MoveCount, double(allPaints.paints) / CheckMoves,
                double(allPaints.area) / CheckMoves, cardRect.width() * cardRect.height());
    std::printf("%-26s %10s %10s %10s\n", "", "median us", "p99 us", "total ms");
    printRow("move, handled + repainted", moveUs);
    printRow("repaint of the card area", repaintUs);
    std::printf("\n");

    const double moveMedian = bench::median(moveUs);
    const double moveP99 = bench::percentile(moveUs, 0.99);
    const double repaintMedian = bench::median(repaintUs);
    const double repaintP99 = bench::percentile(repaintUs, 0.99);
    std::printf("drag_move_us%s median=%.1f p99=%.1f\n", suffix.c_str(), moveMedian, moveP99);
    std::printf("drag_card_repaint_us%s median=%.1f p99=%.1f\n", suffix.c_str(), repaintMedian, repaintP99);
    std::printf("drag_move_to_repaint_ratio%s median=%.2f p99=%.2f\n", suffix.c_str(),
                bench::ratio(moveMedian, repaintMedian), bench::ratio(moveP99, repaintP99));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptools.h"

#include <twips.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QPainter>
#include <QRasterWindow>
#include <QProcess>
#include <QTest>

QString tool(const QString &program, const QStringList &arguments, int timeout)
{
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, timeout)) {
        process.kill();
        process.waitForFinished();
        qWarning() << program << arguments << "did not finish";
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// xdotool's own --sync gives up when a window vanishes while it looks (the last program's
// windows going away), so the search is simply asked again.
QString findWindow(const QString &pattern)
{
    QString found;
    // What was found tells whether it came in time.
    (void)QTest::qWaitFor(
            [&] {
                found = tool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
                                .section(QLatin1Char('\n'), 0, 0);
                return !found.isEmpty();
            },
            WindowWait);
    return found;
}

bool isMaximised(const QString &window)
{
    const QString state = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
    return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
            && state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

QString windowName(const QString &window)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    process.waitForFinished();
    // The name keeps its blanks: only the line end goes.
    return QString::fromUtf8(process.readAllStandardOutput()).chopped(1);
}

// xdotool's own geometry counts the window manager's frame twice, xwininfo's does not.
QRect clientArea(const QString &window)
{
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    QRect area;
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.contains(QLatin1String("Absolute upper-left X")))
            area.moveLeft(value.toInt());
        if (line.contains(QLatin1String("Absolute upper-left Y")))
            area.moveTop(value.toInt());
        if (line.trimmed().startsWith(QLatin1String("Width:")))
            area.setWidth(value.toInt());
        if (line.trimmed().startsWith(QLatin1String("Height:")))
            area.setHeight(value.toInt());
    }
    return area;
}

QPoint clientOrigin(const QString &window)
{
    return clientArea(window).topLeft();
}

QSize screenSize()
{
    QSize size;
    for (const QString &line : tool(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.trimmed().startsWith(QLatin1String("Width:")))
            size.setWidth(value.toInt());
        if (line.trimmed().startsWith(QLatin1String("Height:")))
            size.setHeight(value.toInt());
    }
    return size;
}

QRect workArea()
{
    const QStringList numbers =
            tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                    .section(QLatin1Char('='), 1)
                    .split(QLatin1Char(','));
    if (numbers.size() < 4)
        return QRect();
    return QRect(numbers[0].trimmed().toInt(), numbers[1].trimmed().toInt(), numbers[2].trimmed().toInt(),
                 numbers[3].trimmed().toInt());
}

namespace {

// A plain light grey bar, as an empty taskbar looks.
class Taskbar : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor(240, 240, 240)); }
};

} // namespace

std::unique_ptr<QWindow> showTaskbar(int height)
{
    const QSize screen = screenSize();
    auto taskbar = std::make_unique<Taskbar>();
    taskbar->setTitle(QStringLiteral("panel"));
    taskbar->create();
    const QString id = QString::number(taskbar->winId());
    tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_WINDOW_TYPE"),
                                   QStringLiteral("32a"), QStringLiteral("-set"), QStringLiteral("_NET_WM_WINDOW_TYPE"),
                                   QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK")});
    // Bottom strut, from the left edge to the right.
    const QString strut = QStringLiteral("0, 0, 0, %1, 0, 0, 0, 0, 0, 0, 0, %2").arg(height).arg(screen.width() - 1);
    tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
                                   QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
                                   strut});
    taskbar->show();
    // Placed in the screen's pixels, whatever scale factor this process has.
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), id, QString::number(screen.width()),
                                     QString::number(height), QStringLiteral("windowmove"), id, QStringLiteral("0"),
                                     QString::number(screen.height() - height)});
    if (!QTest::qWaitFor([&] { return workArea() == QRect(QPoint(0, 0), screen - QSize(0, height)); }, WindowWait))
        return nullptr;
    return taskbar;
}

QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/") + name;
}

QImage screenshot(const QString &name)
{
    const QString path = screenshotPath(name);
    tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path);
}

int bluePixels(const QImage &image, const QRect &area)
{
    return pixelsLike(image, area, [](const QColor &c) { return c.blue() > 180 && c.red() < 60 && c.green() < 60; });
}

void key(const QString &name)
{
    tool(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
}

void type(const QString &text)
{
    // xdotool takes everything after "type" as text, so every piece is its own call.
    tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void click(QPoint at)
{
    tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                     QString::number(at.x()), QString::number(at.y()),
                                     QStringLiteral("click"), QStringLiteral("1")});
}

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

namespace {

// Whether the editor shows its yellow focus frame around a place of its design, given in twips.
bool editorFrameAround(const QString &window, int left, int top, int width, int height)
{
    const QRect place = editorRect(window, left, top, width, height);
    const int band = std::max(2, place.height() / 8);
    const int yellow = pixelsLike(screenshot(QStringLiteral("editor-focus.png")),
                                  place.adjusted(-band, -band, band, band),
                                  [](const QColor &c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; });
    return yellow > place.width() + place.height();
}

} // namespace

QStringList typeTestIntoEditor(const QString &window)
{
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    // The button has the focus: Tab moves on to the first box, and on through the others. A
    // letter typed before the first box has the focus would reach the button, whose Space
    // saves; so the frame is seen on the button first, then on the box, however slowly a large
    // window starts.
    if (!QTest::qWaitFor([&] { return editorFrameAround(window, 2040, 8880, 5655, 555); }, WindowWait))
        qWarning("the editor never showed its focus on the save button");
    QStringList typed(24, QString());
    typed[0] = QStringLiteral("Ґава сіла\r\nна тин,");
    typed[1] = QStringLiteral("а їжак пішов додому.");
    typed[2] = QStringLiteral(" Євген пише");
    typed[3] = QStringLiteral("листа бабусі.");
    typed[5] = QStringLiteral("щастя є!");
    key(QStringLiteral("Tab"));
    if (!QTest::qWaitFor([&] { return editorFrameAround(window, 600, 960, 7400, 550); }, WindowWait))
        qWarning("the editor's focus never reached the first box");
    type(QStringLiteral("Ґава сіла"));
    key(QStringLiteral("Return"));
    type(QStringLiteral("на тин,"));
    for (int n = 2; n <= 6; ++n) {
        key(QStringLiteral("Tab"));
        if (!typed[n - 1].isEmpty())
            type(typed[n - 1]);
    }
    QTest::qWait(500);
    return typed;
}

namespace {

// A window's board in the screen's pixels. A scale factor or a higher DPI magnifies the design
// and shrinks the window's logical size alike, so the fit comes out the same, counted in the
// screen's pixels at 96 dpi.
TwipScale boardScale(const QRect &client, QSizeF design)
{
    return TwipScale::fitting(96, design, client.size(), 0.5);
}

TwipScale editorScale(const QRect &client)
{
    return boardScale(client, QSizeF(15240, 10695));
}

} // namespace

QPoint editorPoint(const QString &window, int left, int top)
{
    const QRect client = clientArea(window);
    return client.topLeft() + editorScale(client).toWindow(left, top);
}

QRect editorRect(const QString &window, int left, int top, int width, int height)
{
    const QRect client = clientArea(window);
    return editorScale(client).toWindow(left, top, width, height).translated(client.topLeft());
}

QRect playerRect(const QString &window, int left, int top, int width, int height)
{
    const QRect client = clientArea(window);
    return boardScale(client, QSizeF(14925, 10950)).toWindow(left, top, width, height).translated(client.topLeft());
}

void clickEditorButton(const QString &window)
{
    click(editorPoint(window, 2040 + 5655 / 2, 8880 + 555 / 2));
}

bool answerEditorQuestion(const QString &window, bool yes)
{
    auto active = [] { return tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}); };
    // The question has the editor's title, in a window of its own.
    const bool asked = QTest::qWaitFor(
            [&] {
                const QString now = active();
                return !now.isEmpty() && now != window && windowName(now) == QStringLiteral("Диктант тест ");
            },
            WindowWait);
    if (!asked)
        return false;
    if (yes) {
        key(QStringLiteral("Tab"));
        key(QStringLiteral("space"));
    } else {
        key(QStringLiteral("Escape"));
    }
    return QTest::qWaitFor([&] { return active() == window; }, WindowWait);
}

bool pressUntilEditorAsks(const QString &window, const QString &keys)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        key(keys);
        if (QTest::qWaitFor(
                    [&] {
                        const QString now = tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
                        return !now.isEmpty() && now != window;
                    },
                    WindowWait / 4))
            return true;
    }
    return false;
}

QByteArray testFileBytes(const QStringList &entries)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes;
    for (const QString &text : entries)
        bytes += '"' + QByteArray(encoder.encode(text)) + "\"\r\n";
    return bytes;
}


// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "accessibility.h"
#include "raisedbutton.h"
#include "sponge.h"

#include <announcer.h>
#include <colours.h>
#include <fonts.h>
#include <formwindow.h>
#include <outlineframe.h>
#include <pictures.h>
#include <testplace.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace editor {

namespace {

// The client area of the design, in twips.
constexpr int DesignWidth = 15240;
constexpr int DesignHeight = 10695;
constexpr qreal InstructionPoints = 14.25;
constexpr qreal BoxPoints = 18;
constexpr qreal ButtonPoints = 18;

// The one local file a drag brings, or an empty string when it brings anything else.
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// Whether a box shows nothing on its card: no text, or only blanks and line breaks.
bool showsNothing(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The rows (1..12) whose beginning or ending would show nothing on its card.
QList<int> unfinishedRows(const QStringList &entries)
{
    QList<int> rows;
    for (int row = 1; row <= TestEntryCount / 2; ++row)
        if (showsNothing(entries.at(2 * row - 2)) || showsNothing(entries.at(2 * row - 1)))
            rows << row;
    return rows;
}

// The window is a window to a screen reader, which then reads its caption and its two
// instruction lines as soon as it is activated.
QAccessibleInterface *formAccessibility(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form1 *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

Form1::Form1(const QString &folder, QWidget *parent)
    : QWidget(parent), m_folder(folder), m_scale(logicalDpiY())
{
    QAccessible::installFactory(formAccessibility);
    installBoxAccessibility();
    dressFormWindow(*this, QStringLiteral("Диктант тест "), QStringLiteral("editor-icon"), 0x00FFFFFF, DesignWidth,
                    DesignHeight, m_scale);

    createControls();
    relayout();

    setAcceptDrops(true);
    auto *open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] { openTest(testFilePath(m_folder)); });
    // The two instruction lines in plain sentences, naming the button, then how to mend a
    // saved test.
    setAccessibleDescription(QStringLiteral(
            "1. Запиши в текстові поля початок і закінчення речень, з яких буде складатися тест. "
            "2. Після запису тексту натисни кнопку «Запис тексту тесту в файл», і тест буде "
            "сформовано. Щоб виправити записаний тест, натисни Ctrl+O або перетягни файл тесту у "
            "вікно."));
    describeOnceAtStart(*this);
}

Form1::~Form1()
{
    // Closing hands the focus on while the controls go; the frames must not follow it then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void Form1::createControls()
{
    // Children are stacked in creation order, so the controls are made from the bottom up:
    // a later control is drawn over an earlier one and takes the mouse where they overlap.
    // Every control is placed by relayout(), from its design place and font size kept by place().
    createBoardAndInstructions();
    createDoneLine();
    Sponge *sponge = createSponge();
    createButton();
    createBoxes();
    setTabOrder(m_command1, m_text1);
    setTabOrder(m_text1, m_lines[2]);
    for (int n = 3; n <= TestEntryCount; ++n)
        setTabOrder(m_lines[n - 1], m_lines[n]);
    setTabOrder(m_lines[TestEntryCount], sponge);
    m_command1->setFocus();
    createFocusFrames(sponge);
    m_announcer = new Announcer(this);
}

void Form1::place(QWidget *control, int left, int top, int width, int height, qreal points)
{
    m_placed.append({control, QRect(left, top, width, height), points});
}

void Form1::createBoardAndInstructions()
{
    auto instruction = [this](const char *name, const QString &caption, int left, int top) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setFont(classroomFont(QStringLiteral("Times New Roman"), InstructionPoints, 700, true));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, fromBgr(0x00FFFFFF));
        label->setPalette(palette);
        // As wide and as tall as its text.
        place(label, left, top, 0, 0, InstructionPoints);
    };

    // Decoded as it is painted, so at the window's final size, not first at the design's. A
    // window-sized copy of the board would be most of the editor's memory (some 23 MB on a 4K
    // screen), so above its own 1298 x 893 pixels it is stretched as it is painted. Even those
    // pixels would be most of it (4.5 MB), so it is kept in the pieces assets/render.sh cuts
    // from its drawing: the frame and the chalk tray at full size around the slate, whose soft
    // gradient and blurred smudges look the same stretched from a quarter of their pixels. The
    // frame's two sides, narrow and tall, are decoded at the size they show, a few pixels more
    // than their own: stretching costs so much more for each of their short rows.
    const auto piece = [](int left, int top, int width, int height, const char *type = "jpg",
                          ShownPicture::Larger larger = ShownPicture::Larger::Stretch) {
        return PiecedPictureBox::Piece{QStringLiteral(":/pictures/chalkboard-%1-%2-%3-%4.%5")
                                               .arg(left).arg(top).arg(width).arg(height)
                                               .arg(QLatin1String(type)),
                                       QRect(left, top, width, height), larger};
    };
    const auto decoded = ShownPicture::Larger::Decode;
    m_board = new PiecedPictureBox(QSize(1298, 893),
                                   {piece(0, 0, 1298, 48), piece(0, 48, 48, 764, "jpg", decoded),
                                    piece(48, 48, 1212, 764, "png"), piece(1260, 48, 38, 764, "jpg", decoded),
                                    piece(0, 812, 1298, 81)},
                                   this);
    m_board->setObjectName(QStringLiteral("Image1"));
    place(m_board, 0, 0, 15255, 9855);

    instruction("Label1",
                QStringLiteral("1. Запиши  в текстові поля початок та закінчення реченнь  з яких "
                               "буде складатись тест"),
                1680, 600);
    instruction("Label2",
                QStringLiteral("2. По закінченні  запису тексту, натисни кнопку , після чого тест "
                               "буде сформований"),
                720, 8400);
}

void Form1::createDoneLine()
{
    // Under the board, on the window's own white, where dark letters read best.
    m_done = new QLabel(this);
    m_done->setObjectName(QStringLiteral("doneLine"));
    m_done->setTextFormat(Qt::PlainText);
    m_done->setWordWrap(true);
    m_done->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_done->setFont(classroomFont(QStringLiteral("Times New Roman"), InstructionPoints, 700, true));
    QPalette donePalette = m_done->palette();
    donePalette.setColor(QPalette::WindowText, fromBgr(0x00000000));
    m_done->setPalette(donePalette);
    place(m_done, 720, 9870, 13800, 780, InstructionPoints);
    m_done->hide();
}

Sponge *Form1::createSponge()
{
    auto *sponge = new Sponge(QStringLiteral(":/pictures/sponge.png"), this);
    sponge->setObjectName(QStringLiteral("Image2"));
    sponge->setAccessibleName(QStringLiteral("Стерти всі поля"));
    sponge->setToolTip(QStringLiteral("Стерти всі поля.\nЩоб виправити записаний тест, натисніть "
                                      "Ctrl+O або перетягніть файл тесту у вікно."));
    place(sponge, 11640, 8520, 1575, 1335);
    connect(sponge, &QAbstractButton::clicked, this, &Form1::wipe);
    return sponge;
}

void Form1::createButton()
{
    const QString caption = QStringLiteral("Запис тексту тесту в файл");
    m_command1 = new RaisedButton(caption, this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    // Named as it reads, so that a pupil or teacher who says what they see is understood.
    m_command1->setAccessibleName(caption);
    m_command1->setFont(classroomFont(QStringLiteral("MS Sans Serif"), ButtonPoints, 700));
    m_command1->setCursor(Qt::ArrowCursor);
    // A native style may paint a push button from the system's theme whatever its palette says
    // (Windows' own paints it white), so the button paints its own look, a flat face of its grey
    // in a raised edge, with Fusion's caption and focus rectangle, the same on every platform. The
    // disabled caption is a light grey that shows the button greyed out.
    QStyle *buttonStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    buttonStyle->setParent(m_command1);
    m_command1->setStyle(buttonStyle);
    QPalette look = m_command1->palette();
    look.setColor(QPalette::Button, fromBgr(0x00808080));
    look.setColor(QPalette::ButtonText, Qt::black);
    look.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(192, 192, 192));
    m_command1->setPalette(look);
    // Outside a dialog a push button ignores Enter unless it is an auto-default one; the teacher
    // may save with Enter as well as with Space or a click.
    m_command1->setAutoDefault(true);
    place(m_command1, 2040, 8880, 5655, 555, ButtonPoints);
    connect(m_command1, &QPushButton::clicked, this, &Form1::save);
    // The caption's font file is read, and its letters' tables are made, the first time it is
    // laid out at any size: some 3 ms, which the first paint would wait for. Posted, it is done
    // as the event loop starts, while the window manager maximises the shown window. The
    // style's leading and the caption's letters are found apart (the common script and the
    // Cyrillic one), and fontconfig is asked for the family's stand-ins once for each.
    QTimer::singleShot(0, m_command1, [button = m_command1] {
        const QFontMetrics metrics(button->font());
        metrics.leading();
        metrics.horizontalAdvance(button->text());
    });
}

void Form1::createBoxes()
{
    const QFont boxFont = classroomFont(QStringLiteral("Times New Roman"), BoxPoints, 700, true);
    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::Base, fromBgr(0x00004000));
    boxPalette.setColor(QPalette::Text, fromBgr(0x00FFFFFF));
    for (int n = 1; n <= TestEntryCount; ++n) {
        const int row = (n - 1) / 2;
        const bool beginning = n % 2 == 1;
        QWidget *box;
        if (n == 1) {
            // Only the first box takes line breaks. Tab still moves on, as in every other box.
            m_text1 = new QPlainTextEdit(this);
            m_text1->setTabChangesFocus(true);
            m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_text1->viewport()->setCursor(Qt::UpArrowCursor);
            // Text typed after the sponge ends the chance to take its wipe back.
            connect(m_text1, &QPlainTextEdit::textChanged, this, [this] {
                if (!m_text1->document()->isEmpty())
                    m_wiped.reset();
            });
            box = m_text1;
        } else {
            // Made empty: the design's own text ("Text2" and so on), emptied by load() before
            // the window shows, was laid out first in Qt's font and again in the box's.
            auto *line = new QLineEdit(this);
            line->setMaxLength(std::numeric_limits<int>::max());
            connect(line, &QLineEdit::textChanged, this, [this](const QString &text) {
                if (!text.isEmpty())
                    m_wiped.reset();
            });
            m_lines[n] = line;
            keepTextUnselectedOnTab(*line);
            box = line;
        }
        box->setObjectName(QStringLiteral("Text%1").arg(n));
        box->setAccessibleName(
                (beginning ? QStringLiteral("Початок речення %1")
                           : QStringLiteral("Закінчення речення %1"))
                        .arg(row + 1));
        box->setFont(boxFont);
        box->setPalette(boxPalette);
        box->installEventFilter(this);
        if (m_text1 == box)
            m_text1->viewport()->installEventFilter(this);
        box->setCursor(Qt::UpArrowCursor);
        if (beginning)
            place(box, 600, 960 + 600 * row, 7400, 550, BoxPoints);
        else
            place(box, 8040, 960 + 600 * row, 6800, 550, BoxPoints);
    }
}

void Form1::createFocusFrames(Sponge *sponge)
{
    // The focus frames, on the control's own edge: a yellow chalk line stands out from the dark
    // green of the boxes and the board. The button and the sponge lie on the grey metal of the
    // board's frame, where a black line inside the yellow one does that.
    m_boxFrame = new OutlineFrame(this, {{QColor(255, 255, 0), 3}}, 0);
    m_boxFrame->setObjectName(QStringLiteral("boxFocusFrame"));
    m_buttonFrame = new OutlineFrame(this, {{QColor(255, 255, 0), 2}, {Qt::black, 2}}, 0);
    m_buttonFrame->setObjectName(QStringLiteral("buttonFocusFrame"));
    connect(qApp, &QApplication::focusChanged, this, [this, sponge](QWidget *, QWidget *now) {
        const bool mine = now && now->parentWidget() == this;
        const bool button = now == m_command1 || now == sponge;
        m_boxFrame->follow(mine && !button ? now : nullptr);
        m_buttonFrame->follow(mine && button ? now : nullptr);
    });
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void Form1::relayout()
{
    if (!m_boxFrame) // a resize while the controls are being made
        return;
    m_scale = boardScale(*this, DesignWidth, DesignHeight);
    for (const Placed &placed : m_placed) {
        QWidget *control = placed.control;
        // Letters are set at the size they are shown, not stretched from the design's; a box
        // keeps its text and its caret meanwhile.
        if (placed.points > 0 && control->font().pointSizeF() != m_scale.toPoints(placed.points)) {
            QFont font = control->font();
            font.setPointSizeF(m_scale.toPoints(placed.points));
            control->setFont(font);
        }
        const QRect &twips = placed.twips;
        if (twips.isEmpty()) {
            control->move(m_scale.toWindow(twips.left(), twips.top()));
            control->adjustSize();
        } else {
            control->setGeometry(m_scale.toWindow(twips.left(), twips.top(), twips.width(), twips.height()));
        }
    }
    // The button's edge grows and shrinks with the board, as the focus frames do.
    m_command1->setEdge(m_scale.toLinePixels(RaisedButton::DesignEdge));
    m_command1->setMagnification(m_scale.factor());
    // The board need not draw what the boxes cover whole, inside their frames: most of its
    // pixels on every screen.
    QRegion covered;
    for (int n = 1; n <= TestEntryCount; ++n)
        covered += box(n)->geometry().adjusted(3, 3, -3, -3).translated(-m_board->pos());
    m_board->setCovered(covered);
    // The line under the board is cut again to its new width and letters.
    fitDoneLine();
    m_boxFrame->setMagnification(m_scale.factor());
    m_buttonFrame->setMagnification(m_scale.factor());
    for (OutlineFrame *frame : {m_boxFrame, m_buttonFrame})
        if (frame->isVisible())
            frame->follow(focusWidget());
}

void Form1::load()
{
    emptyBoxes();
}

void Form1::wipe()
{
    WipedBoxes wiped;
    bool held = false;
    for (int n = 1; n <= TestEntryCount; ++n) {
        if (n == 1) {
            // The raw text keeps no-break spaces; its paragraphs go back as lines.
            wiped.texts[1] = m_text1->document()->toRawText().replace(QChar::ParagraphSeparator,
                                                                       QLatin1Char('\n'));
            wiped.carets[1] = m_text1->textCursor().position();
            wiped.firstAnchor = m_text1->textCursor().anchor();
        } else {
            wiped.texts[n] = m_lines[n]->text();
            wiped.carets[n] = m_lines[n]->cursorPosition();
        }
        held = held || !wiped.texts[n].isEmpty();
    }
    emptyBoxes();
    if (!held) {
        m_announcer->say(QStringLiteral("Усі поля стерто."));
        return;
    }
    m_wiped = std::move(wiped);
    m_announcer->say(QStringLiteral("Усі поля стерто. Ctrl+Z поверне текст."));
}

bool Form1::takesWipeBack(const QKeyEvent &event) const
{
    return m_wiped && event.matches(QKeySequence::Undo);
}

bool Form1::undoWipe()
{
    if (!m_wiped)
        return false;
    const WipedBoxes wiped = std::move(*m_wiped);
    m_wiped.reset();
    m_text1->setPlainText(wiped.texts[1]);
    QTextCursor cursor = m_text1->textCursor();
    cursor.setPosition(wiped.firstAnchor);
    cursor.setPosition(wiped.carets[1], QTextCursor::KeepAnchor);
    m_text1->setTextCursor(cursor);
    for (int n = 2; n <= TestEntryCount; ++n) {
        m_lines[n]->setText(wiped.texts[n]);
        m_lines[n]->setCursorPosition(wiped.carets[n]);
    }
    m_announcer->say(QStringLiteral("Текст у полях повернуто."));
    return true;
}

void Form1::emptyBoxes()
{
    m_text1->setPlainText(QString());
    for (int n = 2; n <= TestEntryCount; ++n)
        m_lines[n]->setText(QString());
}

QWidget *Form1::box(int n) const
{
    return n == 1 ? static_cast<QWidget *>(m_text1) : m_lines[n];
}

QString Form1::boxText(int n) const
{
    if (n > 1)
        return m_lines[n]->text();
    // The raw text, since the plain one would turn no-break spaces into blanks. Line breaks go
    // into the file as CR LF, the convention of the test's home platform.
    QString text = m_text1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}

void Form1::save()
{
    // The 24 box texts as they stand, unchanged: nothing is trimmed or checked here.
    QStringList entries;
    for (int n = 1; n <= TestEntryCount; ++n)
        entries.append(boxText(n));
    // The button has the focus at start, so a stray Enter or Space would otherwise put an empty
    // test over the teacher's saved one without a word.
    const QString emptyQuestion = emptyTestQuestion(m_folder, entries);
    if (!emptyQuestion.isEmpty()) {
        askYesNo(emptyQuestion, [this, entries] { store(entries); });
        return;
    }
    // An empty test is asked about above or not at all; any other test with a row the game
    // would deal as a lone dash or an invisible ending is asked about here.
    const QList<int> rows = unfinishedRows(entries);
    if (!isEmptyTest(entries) && !rows.isEmpty())
        confirmUnfinishedSave(entries, rows);
    else
        store(entries);
}

void Form1::confirmUnfinishedSave(const QStringList &entries, const QList<int> &rows)
{
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    const QString question =
            (rows.size() == 1 ? QStringLiteral("Рядок %1: ") : QStringLiteral("Рядки %1: "))
                    .arg(numbers.join(QStringLiteral(", ")))
            + QStringLiteral("заповнено лише половину або нічого. Гра покаже порожні картки. "
                             "Записати так?");
    int first = 1;
    while (!showsNothing(entries.at(first - 1)))
        ++first;
    askYesNo(question, [this, entries] { store(entries); },
             [this, first] { box(first)->setFocus(Qt::OtherFocusReason); });
}

void Form1::store(const QStringList &entries)
{
    try {
        giveTest(m_folder, entries);
    } catch (const TestFileError &error) {
        // The boxes and the button stay as they were, so the teacher loses nothing and can
        // press again once the cause is mended; the earlier test is still whole.
        reportError(error.message());
        return;
    }
    m_text1->setPlainText(QString());
    // The disabled button would hand the focus on by itself; it goes to the emptied box, and
    // the teacher is told so after the save.
    const bool buttonFocused = m_command1->hasFocus();
    if (buttonFocused)
        m_text1->setFocus(Qt::OtherFocusReason);
    m_command1->setEnabled(false);
    m_command1->setToolTip(QStringLiteral("Тест записано. Щоб виправити його, натисніть Ctrl+O; щоб "
                                          "скласти новий тест, запустіть редактор знову."));
    const GivenTestNotice notice = givenTestNotice(m_folder);
    tellDone(notice.text, notice.place);
    m_announcer->say(m_done->toolTip()
                     + (buttonFocused ? QStringLiteral(" Кнопка запису більше не діє; курсор у першому "
                                                       "полі, воно порожнє.")
                                      : QStringLiteral(" Кнопка запису більше не діє; перше поле "
                                                       "порожнє.")));
}

void Form1::openTest(const QString &path)
{
    QStringList entries;
    try {
        entries = readTestFileForEditing(path);
    } catch (const TestFileError &error) {
        reportError(error.message());
        return;
    }
    bool typed = false;
    for (int n = 1; n <= TestEntryCount; ++n)
        typed = typed || !boxText(n).isEmpty();
    if (typed)
        askYesNo(QStringLiteral("У полях уже є текст. Замінити його тестом із файлу?"),
                 [this, entries, path] { putInBoxes(entries, path); });
    else
        putInBoxes(entries, path);
}

void Form1::putInBoxes(const QStringList &entries, const QString &path)
{
    // What the sponge wiped before is not this test's to bring back.
    m_wiped.reset();
    QString first = entries.at(0);
    first.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text1->setPlainText(first);
    for (int n = 2; n <= TestEntryCount; ++n)
        m_lines[n]->setText(entries.at(n - 1));
    // A test opened for mending is a new edit, to be saved again.
    startEditing();
    tellDone(QStringLiteral("Тест відкрито: %1. Виправте поля й натисніть кнопку, щоб записати "
                            "його."),
             QDir::toNativeSeparators(path));
    m_text1->setFocus();
    m_announcer->say(m_done->toolTip());
}

void Form1::startEditing()
{
    m_command1->setEnabled(true);
    // A working button has no tooltip, as at the start.
    m_command1->setToolTip(QString());
}

void Form1::tellDone(const QString &what, const QString &path)
{
    m_doneWhat = what;
    m_donePath = path;
    // The whole path stays in the tooltip, however much of it the line shows.
    m_done->setToolTip(what.arg(path));
    fitDoneLine();
    m_done->show();
}

void Form1::fitDoneLine()
{
    if (m_doneWhat.isEmpty())
        return;
    // A path too long for the line is cut in its middle, where the folders least tell it apart.
    const QFontMetrics metrics(m_done->font());
    const int room = m_done->width() - metrics.horizontalAdvance(m_doneWhat.arg(QString()));
    m_done->setText(m_doneWhat.arg(metrics.elidedText(m_donePath, Qt::ElideMiddle, std::max(room, 0))));
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // The sponge and the button leave Ctrl+Z to the window.
    if (takesWipeBack(*event)) {
        undoWipe();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openTest(path);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (droppedFile(drop->mimeData()).isEmpty())
            break;
        if (event->type() == QEvent::Drop)
            dropEvent(drop);
        else
            drop->acceptProposedAction();
        return true;
    }
    case QEvent::KeyPress:
        // A box's own undo knows nothing of the sponge, so the wipe is taken back before it.
        if (takesWipeBack(*static_cast<QKeyEvent *>(event)))
            return undoWipe();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::askYesNo(const QString &text, std::function<void()> yes, std::function<void()> otherwise)
{
    // Not exec(): a browser cannot block inside a handler. The box is window-modal, so the
    // boxes cannot change while it asks.
    auto *question = new QMessageBox(QMessageBox::Question, windowTitle(), text,
                                     QMessageBox::NoButton, this);
    question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *yesButton = question->addButton(QStringLiteral("Так"), QMessageBox::YesRole);
    QPushButton *no = question->addButton(QStringLiteral("Ні"), QMessageBox::NoRole);
    question->setDefaultButton(no);
    question->setEscapeButton(no);
    connect(question, &QMessageBox::finished, this, [this, question, yesButton, yes, otherwise] {
        // The window takes the keyboard back at once, with the focus where it was; a browser
        // leaves it with no window active otherwise, and the next click on the button there
        // runs out of stack.
        activateWindow();
        if (question->clickedButton() == yesButton)
            yes();
        else if (otherwise)
            otherwise();
    });
    question->open();
    // The keyboard starts on the default answer. Qt's browser platform gives the first button
    // the focus as the box shows; a desktop has it there already.
    no->setFocus(Qt::OtherFocusReason);
}

void Form1::reportError(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok,
                                this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace editor

#include "form1.h"

#include <colours.h>
#include <fonts.h>
#include <formwindow.h>
#include <outlineframe.h>
#include <pictures.h>
#include <testplace.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <limits>

namespace editor {

namespace {

// The sponge: a stretched picture that works as a button. A left click on it, Space or Enter
// wipes the boxes; a click leaves the focus where it was, so typing goes on in the same box.
class Sponge : public QAbstractButton
{
public:
    Sponge(const QString &file, QWidget *parent) : QAbstractButton(parent), m_picture(file)
    {
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // A button takes Space by itself; Enter only in a dialog.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && event->modifiers() == Qt::NoModifier) {
            if (!event->isAutoRepeat())
                click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QPixmap m_picture;
};

} // namespace

Form1::Form1(const QString &folder, QWidget *parent)
    : QWidget(parent), m_folder(folder), m_scale(logicalDpiY())
{
    dressFormWindow(*this, QStringLiteral("Диктант тест "), 0x00FFFFFF, 15240, 10695, m_scale);

    createControls();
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
    auto place = [this](QWidget *control, int left, int top, int width, int height) {
        control->setGeometry(m_scale.toWholePixels(left), m_scale.toWholePixels(top),
                             m_scale.toWholePixels(width), m_scale.toWholePixels(height));
    };
    auto instruction = [this](const char *name, const QString &caption, int left, int top) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setFont(classroomFont(QStringLiteral("Times New Roman"), 14.25, 700, true));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, fromBgr(0x00FFFFFF));
        label->setPalette(palette);
        label->move(m_scale.toWholePixels(left), m_scale.toWholePixels(top));
        label->adjustSize();
    };

    auto *board = new QLabel(this);
    board->setObjectName(QStringLiteral("Image1"));
    place(board, 0, 0, 15255, 9855);
    board->setPixmap(pictureAtSize(QStringLiteral(":/pictures/chalkboard.jpg"), board->size(),
                                   devicePixelRatioF()));
    board->setScaledContents(true);

    instruction("Label1",
                QStringLiteral("1. Запиши  в текстові поля початок та закінчення реченнь  з яких "
                               "буде складатись тест"),
                1680, 600);
    instruction("Label2",
                QStringLiteral("2. По закінченні  запису тексту, натисни кнопку , після чого тест "
                               "буде сформований"),
                720, 8400);

    auto *sponge = new Sponge(QStringLiteral(":/pictures/sponge.png"), this);
    sponge->setObjectName(QStringLiteral("Image2"));
    sponge->setAccessibleName(QStringLiteral("Стерти всі поля"));
    place(sponge, 11640, 8520, 1575, 1335);
    connect(sponge, &QAbstractButton::clicked, this, &Form1::emptyBoxes);

    const QString caption = QStringLiteral("Запис тексту тесту в файл");
    m_command1 = new QPushButton(caption, this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    // Named as it reads, so that a pupil or teacher who says what they see is understood.
    m_command1->setAccessibleName(caption);
    m_command1->setFont(classroomFont(QStringLiteral("MS Sans Serif"), 18, 700));
    m_command1->setCursor(Qt::ArrowCursor);
    // The whole face is grey, corners included, as on a graphical button.
    QPalette buttonPalette = m_command1->palette();
    buttonPalette.setColor(QPalette::Button, fromBgr(0x00808080));
    buttonPalette.setColor(QPalette::Window, fromBgr(0x00808080));
    m_command1->setPalette(buttonPalette);
    m_command1->setAutoFillBackground(true);
    // Outside a dialog a push button ignores Enter unless it is an auto-default one; the teacher
    // may save with Enter as well as with Space or a click.
    m_command1->setAutoDefault(true);
    place(m_command1, 2040, 8880, 5655, 555);
    connect(m_command1, &QPushButton::clicked, this, &Form1::save);

    const QFont boxFont = classroomFont(QStringLiteral("Times New Roman"), 18, 700, true);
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
            box = m_text1;
        } else {
            auto *line = new QLineEdit(QStringLiteral("Text%1").arg(n), this);
            line->setMaxLength(std::numeric_limits<int>::max());
            m_lines[n] = line;
            box = line;
        }
        box->setObjectName(QStringLiteral("Text%1").arg(n));
        box->setAccessibleName(
                (beginning ? QStringLiteral("Початок речення %1") : QStringLiteral("Кінець речення %1"))
                        .arg(row + 1));
        box->setFont(boxFont);
        box->setPalette(boxPalette);
        box->setCursor(Qt::UpArrowCursor);
        if (beginning)
            place(box, 600, 960 + 600 * row, 7400, 550);
        else
            place(box, 8040, 960 + 600 * row, 6800, 550);
    }

    setTabOrder(m_command1, m_text1);
    setTabOrder(m_text1, m_lines[2]);
    for (int n = 3; n <= TestEntryCount; ++n)
        setTabOrder(m_lines[n - 1], m_lines[n]);
    setTabOrder(m_lines[TestEntryCount], sponge);
    m_command1->setFocus();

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

void Form1::load()
{
    emptyBoxes();
}

void Form1::emptyBoxes()
{
    m_text1->setPlainText(QString());
    for (int n = 2; n <= TestEntryCount; ++n)
        m_lines[n]->setText(QString());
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
    for (int n = 1; n <= TestEntryCount; ++n)
        m_boxTexts[n] = boxText(n);
    QStringList entries;
    for (m_i = 1; m_i <= TestEntryCount; ++m_i)
        entries.append(m_boxTexts[m_i]);
    // The button has the focus at start, so a stray Enter or Space would otherwise put an empty
    // test over the teacher's saved one without a word.
    if (erasesSavedTest(m_folder, entries))
        confirmEmptySave(entries);
    else
        store(entries);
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
    m_command1->setEnabled(false);
}

void Form1::confirmEmptySave(const QStringList &entries)
{
    // Not exec(): a browser cannot block inside a handler. The box is window-modal, so the
    // boxes cannot change while it asks.
    auto *question = new QMessageBox(QMessageBox::Question, windowTitle(),
                                     QStringLiteral("Записати порожній тест замість збереженого?"),
                                     QMessageBox::NoButton, this);
    question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *yes = question->addButton(QStringLiteral("Так"), QMessageBox::YesRole);
    QPushButton *no = question->addButton(QStringLiteral("Ні"), QMessageBox::NoRole);
    question->setDefaultButton(no);
    question->setEscapeButton(no);
    connect(question, &QMessageBox::finished, this, [this, question, yes, entries] {
        if (question->clickedButton() == yes)
            store(entries);
    });
    question->open();
}

void Form1::reportError(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok,
                                this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace editor

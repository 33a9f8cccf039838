// SPDX-License-Identifier: GPL-3.0-or-later
#include "testplace.h"

#include <testlink.h>

#include <QBuffer>
#include <QByteArray>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <utility>

namespace {

QString fileName()
{
    return QStringLiteral("Тест.txt");
}

std::function<void(const TakenTest &)> waiting;

// Where a test from the pupils' link is said to come from.
QString linkPlace()
{
    return QStringLiteral("посилання на тест");
}

// What a pupil holding a link that lost its test can do: nothing in the link mends it.
QString askForTheLinkAgain()
{
    return QStringLiteral("Попросіть учителя надіслати посилання ще раз або зіскануйте QR-код "
                          "тесту з дошки.");
}

TakenTest failed(const QString &place, const QString &reason)
{
    TakenTest test;
    test.error = TestFileError(place, reason);
    return test;
}

// `whenShort` and `whenTooLarge` as readTestEntries takes them: where the test came from
// decides what to do next.
TakenTest readBytes(const QByteArray &bytes, const QString &source, const QString &whenShort,
                    const QString &whenTooLarge)
{
    TakenTest test;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        test.entries = readTestEntries(buffer, source, whenShort, whenTooLarge);
    } catch (const TestFileError &error) {
        test.error = error;
    }
    return test;
}

TakenTest testOfLink(const LinkedTest &linked)
{
    switch (linked.state) {
    case LinkedTest::State::Present:
        return readBytes(linked.bytes, linkPlace(),
                         QStringLiteral("Тест неповний: у посиланні лише %1 з %2 частин речень "
                                        "(початків і закінчень) — мабуть, посилання обрізали, "
                                        "коли пересилали. ")
                                 + askForTheLinkAgain(),
                         QStringLiteral("Тест не відкрито: тест у посиланні завеликий — це не "
                                        "тест, записаний редактором. ")
                                 + askForTheLinkAgain());
    case LinkedTest::State::Empty:
        return failed(linkPlace(),
                      QStringLiteral("Тест не відкрито: у посиланні немає тесту — мабуть, його "
                                     "обрізали, коли пересилали. ")
                              + askForTheLinkAgain());
    case LinkedTest::State::Unreadable:
    case LinkedTest::State::Absent:
        break;
    }
    return failed(linkPlace(),
                  QStringLiteral("Тест не відкрито: посилання на тест пошкоджене. ")
                          + askForTheLinkAgain());
}

// The page's answer to the fetch of Тест.txt: the HTTP status (0 when nothing answered: no
// network, and no copy kept from an earlier visit), the body, and the file's address as a
// person reads it.
void testFetched(int status, const std::string &body, const std::string &url)
{
    auto ready = std::exchange(waiting, nullptr);
    if (!ready)
        return;
    const QString source = QString::fromStdString(url);
    if (status == 200) {
        ready(readBytes(QByteArray::fromStdString(body), source,
                        QStringLiteral("Тест неповний: у файлі «Тест.txt» на сайті лише %1 з %2 "
                                       "частин речень (початків і закінчень). Попросіть учителя "
                                       "посилання на тест або записати тест наново в редакторі "
                                       "sentedit.html, заповнивши всі поля, і покласти новий "
                                       "файл «Тест.txt» у папку гри на сайті."),
                        QStringLiteral("Тест не відкрито: файл «Тест.txt» на сайті завеликий — "
                                       "це не тест, записаний редактором. Попросіть учителя "
                                       "посилання на тест або записати тест наново в редакторі "
                                       "sentedit.html і покласти новий файл «Тест.txt» у папку "
                                       "гри на сайті.")));
        return;
    }
    if (status == 0) {
        ready(failed(source,
                     QStringLiteral("Тест не відкрито: немає зв’язку з мережею, тож файл тесту з "
                                    "сайту не завантажено. Під’єднайте пристрій до мережі й "
                                    "оновіть сторінку або відкрийте гру за посиланням на тест "
                                    "від учителя.")));
        return;
    }
    if (status != 404 && status != 410) {
        ready(failed(source,
                     QStringLiteral("Тест не відкрито: сайт не віддав файл тесту (відповідь "
                                    "%1). Оновіть сторінку за хвилину; якщо не допоможе, "
                                    "попросіть учителя посилання на тест.")
                             .arg(status)));
        return;
    }
    ready(failed(source,
                 QStringLiteral("Тест не відкрито: посилання не містить тесту, а поруч зі "
                                "сторінкою гри немає файлу тесту. Попросіть учителя посилання на "
                                "тест або покладіть записаний у редакторі файл «Тест.txt» у папку "
                                "гри на сайті.")));
}

EMSCRIPTEN_BINDINGS(sentences_testplace)
{
    emscripten::function("sentTestFetched", &testFetched);
}

// Asks for Тест.txt in the page's folder and answers through sentTestFetched: the page's own
// answer (sentAskForTest, page.html), which the game's page asks for as it opens, while the
// program still downloads. Once that answer is there it is handed on before this returns, so
// that the window is made before the event loop runs, as on a desktop. The address goes back
// decoded, as a person reads it.
EM_JS(void, fetchTestBesidePage, (), {
    const url = new URL("\u0422\u0435\u0441\u0442.txt", location.href).href;
    let shown = url;
    try {
        shown = decodeURI(url);
    } catch (e) {
    }
    const asked = typeof sentTestBesidePage === "object" ? sentTestBesidePage : null;
    if (asked?.answer) {
        Module.sentTestFetched(asked.answer[0], asked.answer[1], shown);
        return;
    }
    (asked ? asked.asked : sentAskForTest())
        .then(([status, body]) => Module.sentTestFetched(status, body, shown));
});

// The page's address: its fragment and its query, without their '#' and '?'.
QString addressPart(const char *name)
{
    const auto part = QString::fromStdString(
            emscripten::val::global("location")[name].as<std::string>());
    return part.isEmpty() ? part : part.mid(1);
}

// Gives the window its icon once its first frame is painted (see giveWindowIcon).
class IconAfterFirstFrame : public QObject
{
public:
    IconAfterFirstFrame(QWidget &window, std::function<QIcon()> make)
        : QObject(&window), m_window(window), m_make(std::move(make))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint) {
            m_window.removeEventFilter(this);
            // After the frame this paint belongs to is on the page.
            QTimer::singleShot(0, this, [this] {
                m_window.setWindowIcon(m_make());
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    std::function<QIcon()> m_make;
};

} // namespace

QString programFolder()
{
    // The program's file system lives in memory; nothing is kept there.
    return QStringLiteral("/");
}

void takeTest(const QString &, std::function<void(const TakenTest &)> ready)
{
    const LinkedTest linked = testInAddress(addressPart("hash"), addressPart("search"));
    if (linked.state != LinkedTest::State::Absent) {
        ready(testOfLink(linked));
        return;
    }
    waiting = std::move(ready);
    fetchTestBesidePage();
}

// Shows the pupils' link in the page, if the page has a place for it.
EM_JS(void, showPupilsLink, (const char *test), {
    if (typeof sentShowPupilsLink === "function")
        sentShowPupilsLink(UTF8ToString(test));
});

// Offers the bytes as a download named `name`, as a link to them that the page clicks. Qt's
// own offer (QFileDialog::saveFileContent) asks through a save dialog where the browser has
// one, and the teacher would have to pick a folder each time.
EM_JS(void, offerDownload, (const char *name, const char *bytes, int size), {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)],
                                             {type: "text/plain"}));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    // Once the browser has taken the file.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

void giveTest(const QString &, const QStringList &entries)
{
    const QByteArray bytes = encodeTestFile(entries);
    offerDownload(fileName().toUtf8().constData(), bytes.constData(), int(bytes.size()));
    showPupilsLink(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                           .constData());
}

GivenTestNotice givenTestNotice(const QString &)
{
    return {QStringLiteral("Тест записано у файл %1 серед завантажень. Посилання для учнів — "
                           "поруч із дошкою."),
            fileName()};
}

qreal smallestBoard()
{
    return 0;
}

bool screenReaderFollowsFocus()
{
    return false;
}

// Qt's browser platform shows a notification as a plain element that no screen reader watches;
// the page's live region is read whenever its text changes. The same words twice are told twice:
// the region is emptied first, and filled once the browser has seen it empty.
EM_JS(void, fillLiveRegion, (const char *text), {
    const region = document.getElementById("announcements");
    if (!region)
        return;
    const words = UTF8ToString(text);
    clearTimeout(region.sentFill);
    region.textContent = "";
    if (words)
        region.sentFill = setTimeout(() => { region.textContent = words; }, 50);
});

void tellLiveRegion(const QString &words)
{
    fillLiveRegion(words.toUtf8().constData());
}

QString emptyTestQuestion(const QString &, const QStringList &entries)
{
    return isEmptyTest(entries) ? QStringLiteral("Записати порожній тест? У посиланні для учнів не буде жодного "
                                  "речення.")
                 : QString();
}

void giveWindowIcon(QWidget &window, const std::function<QIcon()> &make)
{
    // Made, not only set, after the first frame: made with the window, it was decoded, drawn,
    // scaled and written as a PNG for the page before that frame.
    new IconAfterFirstFrame(window, make);
}

void showProgramWindow(QWidget &window)
{
    // Qt's browser platform hands the focus to the first text box as the window shows, whatever
    // control the window gave it (the editor's button): it goes back there.
    const QPointer<QWidget> chosen = window.focusWidget();
    window.showFullScreen();
    if (chosen && window.focusWidget() != chosen)
        chosen->setFocus(Qt::OtherFocusReason);
}

QString travellingFontsFolder()
{
    return QStringLiteral(":/fonts/classroom");
}

QString qtTextsFolder()
{
    return QStringLiteral(":/translations");
}

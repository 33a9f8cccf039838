// SPDX-License-Identifier: GPL-3.0-or-later
#include "testplace.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileDialog>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

QString fileName()
{
    return QStringLiteral("Тест.txt");
}

std::function<void(const TakenTest &)> waiting;

TakenTest readBytes(const QByteArray &bytes, const QString &source)
{
    TakenTest test;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        test.entries = readTestEntries(buffer, source);
    } catch (const TestFileError &error) {
        test.error = error;
    }
    return test;
}

// The page's answer to the fetch of Тест.txt: the HTTP status (0 when nothing answered) and the
// body.
void testFetched(int status, const std::string &body, const std::string &url)
{
    auto ready = std::exchange(waiting, nullptr);
    if (!ready)
        return;
    const QString source = QString::fromStdString(url);
    if (status == 200) {
        ready(readBytes(QByteArray::fromStdString(body), source));
        return;
    }
    TakenTest test;
    test.error = TestFileError(
            source,
            QStringLiteral("Тест не відкрито: посилання не містить тесту, а поруч зі сторінкою "
                           "гри немає файлу тесту. Попросіть учителя посилання на тест або "
                           "покладіть записаний у редакторі файл «Тест.txt» у папку гри на "
                           "сайті."));
    ready(test);
}

EMSCRIPTEN_BINDINGS(sentences_testplace)
{
    emscripten::function("sentTestFetched", &testFetched);
}

// Asks for Тест.txt in the page's folder and answers through sentTestFetched. No cache: the
// teacher may have put a new test there a minute ago.
EM_JS(void, fetchTestBesidePage, (), {
    const url = new URL("\u0422\u0435\u0441\u0442.txt", location.href).href;
    fetch(url, {cache: "no-cache"})
        .then(response => response.ok
                  ? response.arrayBuffer().then(body => [response.status, new Uint8Array(body)])
                  : [response.status, new Uint8Array(0)])
        .catch(() => [0, new Uint8Array(0)])
        .then(([status, body]) => Module.sentTestFetched(status, body, url));
});

} // namespace

QString programFolder()
{
    // The program's file system lives in memory; nothing is kept there.
    return QStringLiteral("/");
}

void takeTest(const QString &, std::function<void(const TakenTest &)> ready)
{
    const auto hash = QString::fromStdString(
            emscripten::val::global("location")["hash"].as<std::string>());
    const QLatin1String mark("#t=");
    if (hash.startsWith(mark)) {
        const auto decoded = QByteArray::fromBase64Encoding(
                hash.mid(mark.size()).toLatin1(),
                QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals
                        | QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            ready(readBytes(*decoded, QStringLiteral("посилання на тест")));
            return;
        }
        TakenTest test;
        test.error = TestFileError(QStringLiteral("посилання на тест"),
                                   QStringLiteral("Тест не відкрито: посилання на тест "
                                                  "пошкоджене. Скопіюйте його ще раз, "
                                                  "повністю, кнопкою в редакторі."));
        ready(test);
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

void giveTest(const QString &, const QStringList &entries)
{
    const QByteArray bytes = encodeTestFile(entries);
    QFileDialog::saveFileContent(bytes, fileName());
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

QString emptyTestQuestion(const QString &, const QStringList &entries)
{
    const bool empty = std::all_of(entries.cbegin(), entries.cend(),
                                   [](const QString &entry) { return entry.isEmpty(); });
    return empty ? QStringLiteral("Записати порожній тест? У посиланні для учнів не буде жодного "
                                  "речення.")
                 : QString();
}

void showProgramWindow(QWidget &window)
{
    window.showFullScreen();
}

QString travellingFontsFolder()
{
    return QStringLiteral(":/fonts/classroom");
}

QString qtTextsFolder()
{
    return QStringLiteral(":/translations");
}

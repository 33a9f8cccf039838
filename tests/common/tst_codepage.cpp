// SPDX-License-Identifier: GPL-3.0-or-later
// The code page's own table against a converter of someone else's: ICU's where Qt has it (Linux),
// the system's code page 1251 under Windows. Every byte and every code point.

#include <codepage.h>

#include <QtTest>

#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

namespace {

#ifdef Q_OS_WIN
QString referenceDecode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    const int got = MultiByteToWideChar(1251, 0, bytes.data(), int(bytes.size()),
                                        reinterpret_cast<wchar_t *>(text.data()), int(text.size()));
    text.resize(got);
    return text;
}

int referenceEncode(QStringView codePoint)
{
    char bytes[16];
    BOOL usedDefault = FALSE;
    const int got = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS,
                                        reinterpret_cast<const wchar_t *>(codePoint.utf16()),
                                        int(codePoint.size()), bytes, sizeof bytes, nullptr,
                                        &usedDefault);
    return got == 1 && !usedDefault ? static_cast<unsigned char>(bytes[0]) : -1;
}
#else
QString referenceDecode(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

int referenceEncode(QStringView codePoint)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(codePoint);
    // ICU marks what it cannot map with the control byte 0x1A.
    if (bytes.size() != 1 || (bytes[0] == 0x1A && codePoint != QStringView(u"\x1A")))
        return -1;
    return static_cast<unsigned char>(bytes[0]);
}
#endif

} // namespace

class CodePageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesEveryByteAsTheSystemDoes();
    void encodesEveryCodePointAsTheSystemDoes();
    void decodesInPlace_data();
    void decodesInPlace();
};

void CodePageTest::initTestCase()
{
#ifndef Q_OS_WIN
    QVERIFY2(QStringDecoder("windows-1251").isValid(), "this Qt has no ICU to compare against");
#endif
}

void CodePageTest::decodesEveryByteAsTheSystemDoes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString ours = decodeCodePage(all);
    const QString theirs = referenceDecode(all);
    QCOMPARE(ours.size(), 256);
    for (int b = 0; b < 256; ++b)
        QVERIFY2(ours.at(b) == theirs.at(b),
                 qPrintable(QStringLiteral("byte 0x%1: U+%2 here, U+%3 there")
                                    .arg(b, 2, 16, QLatin1Char('0'))
                                    .arg(ours.at(b).unicode(), 4, 16, QLatin1Char('0'))
                                    .arg(theirs.at(b).unicode(), 4, 16, QLatin1Char('0'))));
    // Split anywhere, the bytes decode alike.
    QCOMPARE(decodeCodePage(all.first(100)) + decodeCodePage(all.sliced(100)), ours);
    QCOMPARE(decodeCodePage(QByteArrayView()), QString());
}

void CodePageTest::encodesEveryCodePointAsTheSystemDoes()
{
    int mapped = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString codePoint = QString::fromUcs4(&c, 1);
        const int ours = encodeCodePoint(codePoint);
        const int theirs = referenceEncode(codePoint);
        if (ours != theirs)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2 here, %3 there")
                                     .arg(uint(c), 4, 16, QLatin1Char('0'))
                                     .arg(ours)
                                     .arg(theirs)));
        if (ours >= 0) {
            ++mapped;
            // What it encodes to decodes back to it.
            QCOMPARE(decodeCodePage(QByteArray(1, char(ours))), codePoint);
        }
    }
    QCOMPARE(mapped, 256);
}

void CodePageTest::decodesInPlace_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("nothing") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("two bytes") << 2;
    QTest::newRow("15 bytes") << 15;
    QTest::newRow("16 bytes") << 16;
    QTest::newRow("17 bytes") << 17;
    QTest::newRow("33 bytes") << 33;
    QTest::newRow("every byte") << 256;
    QTest::newRow("every byte many times over, and some") << 256 * 40 + 77;
}

void CodePageTest::decodesInPlace()
{
    QFETCH(int, length);
    QByteArray bytes;
    // Every byte next to every other, so that each overwrite could spoil a byte not yet read.
    for (int i = 0; i < length; ++i)
        bytes += char((i * 7 + i / 256) % 256);
    const QString expected = decodeCodePage(bytes);
    QCOMPARE(expected.size(), length);

    QString text(length, Qt::Uninitialized);
    char16_t *units = reinterpret_cast<char16_t *>(text.data());
    std::memcpy(units, bytes.constData(), size_t(length));
    decodeCodePage(reinterpret_cast<const char *>(units), length, units);
    QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(CodePageTest)
#include "tst_codepage.moc"

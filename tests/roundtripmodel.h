// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the pupil must read back from a test the editor wrote, worked out on its own: the code
// page comes from the table below, not from the converter the writer uses, and the quotation
// marks from a rule written out afresh. Also random texts of the kinds the editor's boxes hold.
// The test file's test and the round-trip fuzzer share it.

#include <testfile.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace roundtrip {

// Windows-1251, bytes 0x80 to 0xFF; 0x98 carries U+0098 through, as the WHATWG index has it.
constexpr char16_t UpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF8
};

inline bool inCodePage(char32_t c)
{
    return c < 0x80 || std::find(std::begin(UpperHalf), std::end(UpperHalf), c) != std::end(UpperHalf);
}

inline QChar fromByte(unsigned char byte)
{
    return QChar(byte < 0x80 ? char16_t(byte) : UpperHalf[byte - 0x80]);
}

// The bytes of `text` in the code page, for a text that has all its characters in it.
inline QByteArray toCodePage(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes += char(c.unicode());
            continue;
        }
        const auto at = std::find(std::begin(UpperHalf), std::end(UpperHalf), c.unicode());
        if (at == std::end(UpperHalf))
            qFatal("U+%04X has no byte in the code page", unsigned(c.unicode()));
        bytes += char(0x80 + (at - std::begin(UpperHalf)));
    }
    return bytes;
}

// Whether `bytes` are well-formed UTF-8 (no overlong form, no surrogate, nothing beyond
// U+10FFFF), checked byte by byte.
inline bool validUtf8(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        int more = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + more >= bytes.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes.at(i + k));
            if ((next & 0xC0) != 0x80)
                return false;
            c = c << 6 | (next & 0x3F);
        }
        if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF))
            || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// Unicode's White_Space property.
inline bool isWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
            || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
            || c == 0x205F || c == 0x3000;
}

// The entry the pupil gets when the teacher typed `typed`: composed (NFC), the Ukrainian
// apostrophe U+02BC as U+2019, a double quote as « at the start or after white space or an
// opening bracket and as » elsewhere, and '?' for whatever the code page lacks (a lone
// surrogate included).
inline QString expectedEntry(const QString &typed)
{
    const QString composed = typed.normalized(QString::NormalizationForm_C);
    QString expected;
    char32_t before = 0;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        char32_t c = composed.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < composed.size()
                && composed.at(i + 1).isLowSurrogate();
        if (pair) {
            c = QChar::surrogateToUcs4(composed.at(i), composed.at(i + 1));
            ++i;
        }
        const bool lone = !pair && QChar::isSurrogate(c);
        if (c == 0x02BC)
            c = 0x2019;
        if (c == '"') {
            const bool opens = i == 0 || isWhiteSpace(before) || before == '(' || before == '['
                    || before == '{';
            expected.append(QChar(opens ? 0x00AB : 0x00BB));
        } else if (lone || !inCodePage(c)) {
            expected.append(QLatin1Char('?'));
        } else {
            expected.append(QChar(char16_t(c)));
        }
        before = c;
    }
    return expected;
}

inline QString escaped(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c)
                                                         : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

// Empty when `bytes`, as written for the 24 entries `typed`, are 24 quoted records holding the
// expected entries and the reader gives those entries back whole and in place; otherwise what
// went wrong.
inline QString mismatch(const QStringList &typed, const QByteArray &bytes)
{
    QStringList expected;
    for (const QString &entry : typed)
        expected << expectedEntry(entry);

    // The code page's bytes go out unless all 24 would also be valid UTF-8, with a byte beyond
    // ASCII among them: then the whole test goes out in UTF-8.
    bool allUtf8 = true;
    bool beyondAscii = false;
    for (const QString &entry : expected) {
        const QByteArray inCodePage = toCodePage(entry);
        allUtf8 = allUtf8 && validUtf8(inCodePage);
        beyondAscii = beyondAscii || std::any_of(inCodePage.cbegin(), inCodePage.cend(), [](char c) { return c & 0x80; });
    }
    const bool inUtf8 = allUtf8 && beyondAscii;

    // The records, taken apart by hand: quote, text without a quote, quote, CR LF.
    qsizetype at = 0;
    for (int n = 0; n < TestEntryCount; ++n) {
        if (at >= bytes.size() || bytes.at(at) != '"')
            return QStringLiteral("record %1 does not open with a quote").arg(n + 1);
        const qsizetype close = bytes.indexOf('"', at + 1);
        if (close < 0 || bytes.mid(close, 3) != "\"\r\n")
            return QStringLiteral("record %1 does not close with a quote and CR LF").arg(n + 1);
        const QByteArray record = bytes.mid(at + 1, close - at - 1);
        QString text;
        if (inUtf8) {
            text = QString::fromUtf8(record);
        } else {
            for (char byte : record)
                text.append(fromByte(static_cast<unsigned char>(byte)));
        }
        if (text != expected.at(n))
            return QStringLiteral("record %1 holds \"%2\" instead of \"%3\" (typed \"%4\")")
                    .arg(n + 1)
                    .arg(escaped(text), escaped(expected.at(n)), escaped(typed.at(n)));
        at = close + 3;
    }
    if (at != bytes.size())
        return QStringLiteral("%1 bytes after the 24th record").arg(bytes.size() - at);

    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QStringList read;
    try {
        read = readTestEntries(buffer, QStringLiteral("round trip"));
    } catch (const TestFileError &error) {
        return QStringLiteral("the reader fails: ") + error.reason();
    }
    for (int n = 0; n < TestEntryCount; ++n) {
        if (read.value(n) != expected.at(n))
            return QStringLiteral("entry %1 reads back as \"%2\" instead of \"%3\"")
                    .arg(n + 1)
                    .arg(escaped(read.value(n)), escaped(expected.at(n)));
    }
    return QString();
}

// A piece of what a teacher may put into a box, drawn from every kind of character the writer
// treats in its own way; line breaks only in the first box, the one that takes them.
inline QString randomPiece(QRandomGenerator &random, bool firstBox)
{
    static const QString typical =
            QStringLiteral("абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВҐЄЖІЇЯabcXYZ019’'.,;:!?-—– ");
    switch (random.bounded(12)) {
    case 0:
        return QStringLiteral("\"");
    case 1:
        return QString(QStringLiteral("([{, ").at(random.bounded(5)));
    case 2:
        return QString(QStringLiteral("\u00A0\t\u2003\u3000\u202F").at(random.bounded(5)));
    case 3:
        // A letter and a combining mark that composes with it (й, ї, ё) or not.
        return QString(QStringLiteral("иіеуaИІЕ").at(random.bounded(8)))
                + QStringLiteral("\u0306\u0308\u0301").at(random.bounded(3));
    case 4:
        return random.bounded(2) ? QStringLiteral("\u02BC")
                                 : QString(QChar(UpperHalf[random.bounded(128)]));
    case 5: {
        // Any UTF-16 unit: a lone surrogate, a control character, a letter of any script.
        const char16_t unit = char16_t(random.bounded(0x10000));
        return unit == u'\r' || unit == u'\n' ? QStringLiteral("x") : QString(QChar(unit));
    }
    case 6: {
        const char32_t astral = char32_t(0x10000 + random.bounded(0x100000));
        return QString::fromUcs4(&astral, 1);
    }
    case 7:
        if (firstBox)
            return QStringLiteral("\r\n");
        return QString(QChar(char16_t(random.bounded(2) ? 0x1A : random.bounded(9))));
    default:
        return QString(typical.at(random.bounded(int(typical.size()))));
    }
}

inline QString randomEntry(QRandomGenerator &random, bool firstBox)
{
    QString entry;
    if (random.bounded(8) == 0)
        return entry;
    for (int pieces = random.bounded(1, 30); pieces > 0; --pieces)
        entry += randomPiece(random, firstBox);
    return entry;
}

} // namespace roundtrip

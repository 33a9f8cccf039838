// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the writer and the reader together: whatever 24 entries the editor's
// boxes hold, reading back what the writer made of them gives each entry whole and in its
// place, changed only by the writer's documented replacements.
//
// The input is read as the boxes' texts: 0xFE moves on to the next box, 0xFF is a line break
// (kept in the first box only, the one that takes them), 0xFC and two bytes are any UTF-16 unit,
// 0xFD and three bytes any code point, 0x80 to 0xFB the letters U+0400 to U+047B, and the other
// bytes ASCII.
#include "roundtripmodel.h"

#include <testfile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QStringList typedEntries(const uint8_t *data, size_t size)
{
    QStringList entries(TestEntryCount, QString());
    int box = 0;
    auto append = [&](char32_t c) {
        // Only the first box holds line breaks, and then as CR LF.
        if (c != '\r' && c != '\n')
            entries[box].append(QChar::requiresSurrogates(c) ? QString::fromUcs4(&c, 1)
                                                            : QString(QChar(char16_t(c))));
    };
    for (size_t i = 0; i < size && box < TestEntryCount; ++i) {
        const uint8_t byte = data[i];
        if (byte == 0xFE) {
            ++box;
        } else if (byte == 0xFF) {
            if (box == 0)
                entries[0].append(QLatin1String("\r\n"));
        } else if (byte == 0xFC && i + 2 < size) {
            append(char32_t(data[i + 1]) << 8 | data[i + 2]);
            i += 2;
        } else if (byte == 0xFD && i + 3 < size) {
            append((char32_t(data[i + 1]) << 16 | char32_t(data[i + 2]) << 8 | data[i + 3])
                   % 0x110000);
            i += 3;
        } else if (byte >= 0x80) {
            append(0x0400 + (byte - 0x80));
        } else {
            append(byte);
        }
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList typed = typedEntries(data, size);
    const QString wrong = roundtrip::mismatch(typed, encodeTestFile(typed));
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "round trip broken: %s\n", wrong.toUtf8().constData());
        std::abort();
    }
    return 0;
}

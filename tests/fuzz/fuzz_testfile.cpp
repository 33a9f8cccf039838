// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the test-file reader: any bytes either give 24 entries or the reader's
// error, and the reader stops once it has the 24th field.
#include "endlessdevice.h"

#include <testfile.h>

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    try {
        if (readTestEntries(buffer, QStringLiteral("fuzz")).size() != TestEntryCount)
            std::abort();
    } catch (const TestFileError &error) {
        if (error.reason().isEmpty())
            std::abort();
    }

    // Followed by endless quoted records, every input holds 24 fields within 24 short records
    // of its end; reading far beyond that means the reader did not stop.
    EndlessDevice endless(bytes, "\"x\"\r\n");
    if (readTestEntries(endless, QStringLiteral("fuzz")).size() != TestEntryCount)
        std::abort();
    if (endless.served() > bytes.size() + 24 * 5 + 64 * 1024)
        std::abort();
    return 0;
}

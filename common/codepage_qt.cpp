#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char *const Codec = "windows-1251";

} // namespace

QString decodeCodePage(QByteArrayView bytes)
{
    // The code page is stateless, so one decoder serves every call of a thread.
    thread_local QStringDecoder decoder(Codec);
    return decoder.decode(bytes);
}

int encodeCodePoint(QStringView codePoint)
{
    thread_local QStringEncoder encoder(Codec);
    char bytes[16];
    const char *end = encoder.appendToBuffer(bytes, codePoint);
    // ICU marks what it cannot map with the control byte 0x1A.
    if (end - bytes != 1 || (bytes[0] == 0x1A && codePoint != QStringView(u"\x1A")))
        return -1;
    return static_cast<unsigned char>(bytes[0]);
}

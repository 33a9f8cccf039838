#include "codepage.h"

#include <windows.h>

namespace {

constexpr UINT CodePage = 1251;

} // namespace

QString decodeCodePage(QByteArrayView bytes)
{
    QString text;
    if (bytes.isEmpty())
        return text;
    const int size = int(bytes.size());
    text.resize(size);
    const int got = MultiByteToWideChar(CodePage, 0, bytes.data(), size,
                                        reinterpret_cast<wchar_t *>(text.data()), size);
    text.resize(got);
    return text;
}

int encodeCodePoint(QStringView codePoint)
{
    char bytes[16];
    BOOL usedDefault = FALSE;
    // No best fit: a character the code page lacks has no byte, rather than a look-alike's.
    const int got = WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS,
                                        reinterpret_cast<const wchar_t *>(codePoint.utf16()),
                                        int(codePoint.size()), bytes, sizeof bytes, nullptr,
                                        &usedDefault);
    if (got != 1 || usedDefault)
        return -1;
    return static_cast<unsigned char>(bytes[0]);
}

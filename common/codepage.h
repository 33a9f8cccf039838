// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1251, the test file's code page, from the project's own table: the same on every
// platform, with or without a converter of the system's or ICU's.

// The text of these bytes; every byte is one character, so any split of a file decodes alike.
QString decodeCodePage(QByteArrayView bytes);

// Writes the text of `count` bytes to `out`, one UTF-16 unit a byte. `out` may start where the
// bytes do, so that bytes kept in the memory of their own text become that text in place: the
// bytes are read from the last to the first, each before its unit overwrites it.
void decodeCodePage(const char *bytes, qsizetype count, char16_t *out);

// The one byte for one code point (a UTF-16 unit or a surrogate pair), or -1 where the code page
// has none; never a look-alike ("ä" has none, it does not become "a").
int encodeCodePoint(QStringView codePoint);

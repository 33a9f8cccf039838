// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What several tests do alike: files read and written whole, and a test of twelve plain
// sentences.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// A file's bytes, or none where it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file whole; false where it cannot.
inline bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Twelve sentences «Початок k» / «кінець k.», k = 1 to 12, in file order.
inline QStringList sentences()
{
    QStringList entries;
    for (int k = 1; k <= 12; ++k)
        entries << QStringLiteral("Початок %1").arg(k) << QStringLiteral("кінець %1.").arg(k);
    return entries;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturedecoder.h"

#include <QImageReader>

QImage decodedPicture(const QString &file, QSize pixels)
{
    // A JPEG decoder scales while it decodes, far faster than decoding it whole.
    QImageReader reader(file);
    reader.setScaledSize(pixels);
    return reader.read();
}

QSize pictureSize(const QString &file)
{
    return QImageReader(file).size();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Where the pictures the programs show are decoded. One build per platform:
// picturedecoder_desktop.cpp (Qt's own decoders) and picturedecoder_web.cpp (the browser's,
// which the page sets to work on its pictures while the program still downloads, falling back
// to Qt's).

// The picture in `file` (a file or a resource) decoded at `pixels`; null if it cannot be read.
QImage decodedPicture(const QString &file, QSize pixels);
// The own size of the picture in `file`, without decoding it; invalid if it cannot be read.
QSize pictureSize(const QString &file);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Pictures decoded ahead, before the program asks for them. One build per platform:
// picturedecoder_desktop.cpp (none: Qt's decoders decode each as it is needed) and
// picturedecoder_web.cpp (the browser's, which the page sets to work on its pictures while the
// program still downloads).

// The picture in `file` (a file or a resource) at `pixels`, from what was decoded ahead; null
// where nothing was.
QImage decodedAhead(const QString &file, QSize pixels);
// The own size of the picture in `file`, where it was decoded ahead; invalid where it was not.
QSize sizeDecodedAhead(const QString &file);

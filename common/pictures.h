#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The picture in `file` decoded at the size it is shown (in logical pixels, for a screen of the
// given pixel ratio): a JPEG decoder scales while it decodes, far faster than decoding it whole.
QPixmap pictureAtSize(const QString &file, QSize size, qreal devicePixelRatio);

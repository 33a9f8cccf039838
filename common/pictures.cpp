#include "pictures.h"

#include <QImageReader>

QPixmap pictureAtSize(const QString &file, QSize size, qreal devicePixelRatio)
{
    QImageReader reader(file);
    reader.setScaledSize(size * devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

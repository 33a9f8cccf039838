#include "pictures.h"

#include <QImageReader>
#include <QPainter>

QPixmap pictureAtSize(const QString &file, QSize size, qreal devicePixelRatio)
{
    QImageReader reader(file);
    reader.setScaledSize(size * devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

const QPixmap &ShownPicture::at(QSize size, qreal devicePixelRatio)
{
    if (m_decoded.isNull() || m_decoded.size() != size * devicePixelRatio
        || m_decoded.devicePixelRatio() != devicePixelRatio) {
        m_decoded = QPixmap(); // before the next one is made, so that the two are never held at once
        m_decoded = pictureAtSize(m_file, size, devicePixelRatio);
        ++m_decodes;
    }
    return m_decoded;
}

PictureBox::PictureBox(const QString &file, QWidget *parent) : QWidget(parent), m_picture(file) {}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(rect(), m_picture.at(size(), devicePixelRatioF()));
}

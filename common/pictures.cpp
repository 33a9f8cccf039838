// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QImageReader>
#include <QPainter>

namespace {

QPixmap pictureAtPixels(QImageReader &reader, QSize pixels, qreal devicePixelRatio)
{
    reader.setScaledSize(pixels);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

QPixmap pictureAtSize(const QString &file, QSize size, qreal devicePixelRatio)
{
    QImageReader reader(file);
    return pictureAtPixels(reader, size * devicePixelRatio, devicePixelRatio);
}

const QPixmap &ShownPicture::at(QSize size, qreal devicePixelRatio)
{
    const QSize pixels = size * devicePixelRatio;
    if (m_decoded.isNull() || m_decodedFor != pixels || m_decoded.devicePixelRatio() != devicePixelRatio) {
        m_decoded = QPixmap(); // before the next one is made, so that the two are never held at once
        QImageReader reader(m_file);
        const QSize own = reader.size();
        const bool larger = own.isValid() && (pixels.width() > own.width() || pixels.height() > own.height());
        m_decoded = pictureAtPixels(reader, larger && m_larger == Larger::Stretch ? own : pixels, devicePixelRatio);
        m_decodedFor = pixels;
        ++m_decodes;
    }
    return m_decoded;
}

void ShownPicture::draw(QPainter &painter, const QRect &target, qreal devicePixelRatio)
{
    const QPixmap &picture = at(target.size(), devicePixelRatio);
    if (picture.size() != target.size() * devicePixelRatio)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture);
}

PictureBox::PictureBox(const QString &file, QWidget *parent, ShownPicture::Larger larger)
    : QWidget(parent), m_picture(file, larger)
{
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_picture.draw(painter, rect(), devicePixelRatioF());
}

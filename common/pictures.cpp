// SPDX-License-Identifier: GPL-3.0-or-later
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

PictureBox::PictureBox(const QString &file, QWidget *parent) : QWidget(parent), m_file(file) {}

void PictureBox::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (m_decoded.isNull() || m_decoded.size() != size() * ratio || m_decoded.devicePixelRatio() != ratio) {
        m_decoded = pictureAtSize(m_file, size(), ratio);
        ++m_decodes;
    }
    QPainter(this).drawPixmap(rect(), m_decoded);
}

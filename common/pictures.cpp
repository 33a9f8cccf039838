// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "aside.h"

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

bool ShownPicture::stretches(QSize pixels)
{
    if (m_larger != Larger::Stretch)
        return false;
    if (m_own.isEmpty())
        m_own = QImageReader(m_file).size();
    return m_own.isValid() && (pixels.width() > m_own.width() || pixels.height() > m_own.height());
}

void ShownPicture::prepare(QSize size, qreal devicePixelRatio)
{
    // Only the first time: the editor's chalkboard decoded while the window, just maximised,
    // lays out its controls and fills its new backing store, some 5 ms of its first frame.
    if (m_prepared.valid() || !m_decoded.isNull() || !stretches(size * devicePixelRatio))
        return;
    m_prepared = imageAside([this, file = m_file] {
        ++m_decodes;
        return QImageReader(file).read();
    });
}

const QPixmap &ShownPicture::at(QSize size, qreal devicePixelRatio)
{
    const QSize pixels = size * devicePixelRatio;
    if (m_decoded.isNull() || m_decodedFor != pixels || m_decoded.devicePixelRatio() != devicePixelRatio) {
        m_decoded = QPixmap(); // before the next one is made, so that the two are never held at once
        const bool stretched = stretches(pixels);
        if (stretched && m_prepared.valid()) {
            m_decoded = QPixmap::fromImage(m_prepared.get());
            m_decoded.setDevicePixelRatio(devicePixelRatio);
        } else {
            m_prepared = {}; // one for another size, not used
            QImageReader reader(m_file);
            m_decoded = pictureAtPixels(reader, stretched ? m_own : pixels, devicePixelRatio);
            ++m_decodes;
        }
        m_decodedFor = pixels;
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

void PictureBox::resizeEvent(QResizeEvent *)
{
    m_picture.prepare(size(), devicePixelRatioF());
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_picture.draw(painter, rect(), devicePixelRatioF());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlineframe.h"

#include "twips.h"

#include <QPainter>

OutlineFrame::OutlineFrame(QWidget *parent, QList<Band> bands, int outside)
    : QFocusFrame(parent), m_bands(std::move(bands)), m_designOutside(outside), m_outside(outside)
{
    hide();
}

void OutlineFrame::setMagnification(qreal factor)
{
    m_factor = factor;
    m_outside = qRound(m_designOutside * factor);
    update();
}

void OutlineFrame::follow(QWidget *target)
{
    if (!target) {
        hide();
        return;
    }
    const QRect place = target->geometry().adjusted(-m_outside, -m_outside, m_outside, m_outside);
    if (geometry() != place)
        setGeometry(place);
    raise();
    show();
}

void OutlineFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A band's width is rounded in the screen's own pixels, so that no side of the frame is
    // thinner than the others.
    QRectF ring = rect();
    for (const Band &band : m_bands) {
        const qreal w = TwipScale::toScreenLinePixels(band.width, m_factor, devicePixelRatioF());
        painter.fillRect(QRectF(ring.left(), ring.top(), ring.width(), w), band.colour);
        painter.fillRect(QRectF(ring.left(), ring.bottom() - w, ring.width(), w), band.colour);
        painter.fillRect(QRectF(ring.left(), ring.top(), w, ring.height()), band.colour);
        painter.fillRect(QRectF(ring.right() - w, ring.top(), w, ring.height()), band.colour);
        ring.adjust(w, w, -w, -w);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "raisedbutton.h"

#include <twips.h>

#include <QPainter>
#include <QPolygonF>

namespace editor {

void RaisedButton::setMagnification(qreal factor)
{
    m_factor = factor;
    update();
}

void RaisedButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    const qreal w = TwipScale::toScreenLinePixels(DesignEdge, m_factor, devicePixelRatioF());
    const qreal right = width();
    const qreal bottom = height();
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Light and dark meet in a mitre at the top-right and bottom-left corners.
    painter.setBrush(isDown() ? Qt::black : Qt::white);
    painter.drawPolygon(QPolygonF({{0, 0}, {right, 0}, {right - w, w}, {w, w}, {w, bottom - w}, {0, bottom}}));
    painter.setBrush(isDown() ? Qt::white : Qt::black);
    painter.drawPolygon(QPolygonF({{right, 0}, {right, bottom}, {0, bottom}, {w, bottom - w},
                                   {right - w, bottom - w}, {right - w, w}}));
}

} // namespace editor

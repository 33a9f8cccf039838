#include "outlineframe.h"

#include <QPainter>

#include <algorithm>

OutlineFrame::OutlineFrame(QWidget *parent, QList<Band> bands, int outside)
    : QFocusFrame(parent), m_designBands(std::move(bands)), m_designOutside(outside),
      m_bands(m_designBands), m_outside(outside)
{
    hide();
}

void OutlineFrame::setMagnification(qreal factor)
{
    m_outside = qRound(m_designOutside * factor);
    for (qsizetype i = 0; i < m_bands.size(); ++i)
        m_bands[i].width = std::max(1, qRound(m_designBands[i].width * factor));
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
    QRect ring = rect();
    for (const Band &band : m_bands) {
        const int w = band.width;
        painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), w), band.colour);
        painter.fillRect(QRect(ring.left(), ring.bottom() - w + 1, ring.width(), w), band.colour);
        painter.fillRect(QRect(ring.left(), ring.top(), w, ring.height()), band.colour);
        painter.fillRect(QRect(ring.right() - w + 1, ring.top(), w, ring.height()), band.colour);
        ring.adjust(w, w, -w, -w);
    }
}

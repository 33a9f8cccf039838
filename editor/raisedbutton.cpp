// SPDX-License-Identifier: GPL-3.0-or-later
#include "raisedbutton.h"

#include <twips.h>

#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace editor {

void RaisedButton::setMagnification(qreal factor)
{
    m_factor = factor;
    update();
}

void RaisedButton::setEdge(int pixels)
{
    m_edge = pixels;
    update();
}

void RaisedButton::paintEvent(QPaintEvent *)
{
    // The face as a style sheet of the palette's colours would draw it over the button's style
    // (a background of its Button, a transparent border `m_edge` wide, the caption in its
    // ButtonText and the style's focus rectangle inside the border), without a style sheet's
    // own style, whose code a browser compiles anew on every start.
    {
        QPainter face(this);
        face.fillRect(rect(), palette().color(QPalette::Button));
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect inside = rect().adjusted(m_edge, m_edge, -m_edge, -m_edge);
        int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
        style()->drawItemText(&face, inside, flags, option.palette, isEnabled(), text(),
                              QPalette::ButtonText);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = inside;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &face, this);
        }
    }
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

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFocusFrame>
#include <QList>

// A frame drawn over a control, along or around its edge, to show which control is meant: the
// one with the keyboard focus, a card picked up. It takes neither the mouse nor the focus, and
// the accessibility tree leaves it out as it leaves out Qt's own focus frames.
class OutlineFrame : public QFocusFrame
{
public:
    struct Band
    {
        QColor colour;
        int width;
    };

    // `bands` from the outside in; the frame's outer edge lies `outside` pixels beyond the
    // control's edge (0: the frame lies on the control's own edge, inside it).
    OutlineFrame(QWidget *parent, QList<Band> bands, int outside);

    // Draws the bands and the distance outside `factor` times as wide as given, each band at
    // least 1 pixel of the screen: the frame grows and shrinks with the board it lies on.
    void setMagnification(qreal factor);

    // Lies over `target`, a child of the same parent, above every other child; hides when
    // target is null.
    void follow(QWidget *target);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Band> m_bands;
    int m_designOutside;
    qreal m_factor = 1.0;
    int m_outside;
};

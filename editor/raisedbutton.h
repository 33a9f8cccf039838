// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

class QPaintEvent;

namespace editor {

// The save button, its raised edge drawn over the style sheet's face: white above and on the
// left, black below and on the right, the other way round while it is held down. A style sheet
// counts an edge in whole logical pixels, which at a ratio such as 1.5 makes one side a device
// pixel thinner than another; this edge is as wide on every side in the screen's own pixels.
class RaisedButton : public QPushButton
{
public:
    // The edge's width at the design size, in pixels.
    static constexpr int DesignEdge = 2;

    using QPushButton::QPushButton;

    // Draws the edge `factor` times as wide as at the design size, at least 1 pixel of the screen.
    void setMagnification(qreal factor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_factor = 1.0;
};

} // namespace editor

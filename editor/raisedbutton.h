// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

class QPaintEvent;

namespace editor {

// The save button: a flat face of its palette's Button colour with its caption in ButtonText,
// and its raised edge, white above and on the left, black below and on the right, the other
// way round while it is held down. The caption keeps clear of the edge by whole logical pixels,
// as a style sheet's border did; the edge itself is as wide on every side in the screen's own
// pixels, where a style sheet's at a ratio such as 1.5 makes one side a device pixel thinner.
class RaisedButton : public QPushButton
{
public:
    // The edge's width at the design size, in pixels.
    static constexpr int DesignEdge = 2;

    using QPushButton::QPushButton;

    // Draws the edge `factor` times as wide as at the design size, at least 1 pixel of the screen.
    void setMagnification(qreal factor);
    // Keeps the caption `pixels` clear of the button's sides.
    void setEdge(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_factor = 1.0;
    int m_edge = DesignEdge;
};

} // namespace editor

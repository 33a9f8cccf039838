// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace player {

// A card: plain text only, since its caption comes from a file. Qt's implicit grab sends the
// moves and the release of a drag to the card that was pressed, as the game needs. Keys and the
// focus go to the window's handlers, which turn them into board calls.
class CardLabel : public QLabel
{
public:
    std::function<void(Qt::MouseButton, QPointF)> onPress;
    std::function<void(Qt::MouseButtons, QPointF)> onMove;
    // With true where a finger or a pen, not a mouse, let go of the card.
    std::function<void(bool)> onRelease;
    std::function<bool(QKeyEvent *)> onKey;
    std::function<void()> onFocusIn;

    CardLabel(int number, QWidget *parent) : QLabel(parent), m_number(number) {}

    // The card's number, 1..24.
    int number() const { return m_number; }

protected:
    bool event(QEvent *event) override
    {
        // Before QWidget's own handling, which would take Tab for its focus chain.
        if (event->type() == QEvent::KeyPress && onKey && onKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QLabel::event(event);
    }
    void mousePressEvent(QMouseEvent *event) override { onPress(event->button(), event->position()); }
    void mouseMoveEvent(QMouseEvent *event) override { onMove(event->buttons(), event->position()); }
    void mouseReleaseEvent(QMouseEvent *event) override { onRelease(byFinger(*event)); }
    void focusInEvent(QFocusEvent *event) override
    {
        QLabel::focusInEvent(event);
        if (onFocusIn)
            onFocusIn();
    }

private:
    // Qt hands a widget a touch or a pen as mouse events from that device.
    static bool byFinger(const QMouseEvent &event)
    {
        switch (event.pointingDevice()->type()) {
        case QInputDevice::DeviceType::TouchScreen:
        case QInputDevice::DeviceType::Stylus:
        case QInputDevice::DeviceType::Airbrush:
            return true;
        default:
            return false;
        }
    }

    int m_number;
};

} // namespace player

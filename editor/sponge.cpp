// SPDX-License-Identifier: GPL-3.0-or-later
#include "sponge.h"

#include <QKeyEvent>
#include <QPainter>

namespace editor {

Sponge::Sponge(const QString &file, QWidget *parent) : QAbstractButton(parent), m_picture(file)
{
    setFocusPolicy(Qt::TabFocus);
}

void Sponge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_picture.draw(painter, rect(), devicePixelRatioF());
}

void Sponge::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // As a PictureBox does: not the size a window is shown at before it is sized.
    if (isVisible())
        m_picture.prepare(size(), devicePixelRatioF());
}

void Sponge::keyPressEvent(QKeyEvent *event)
{
    // A button takes Space by itself; Enter only in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace editor

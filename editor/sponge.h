// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pictures.h>

#include <QAbstractButton>

class QKeyEvent;
class QPaintEvent;
class QResizeEvent;

namespace editor {

// The sponge: a stretched picture that works as a button. A left click on it, Space or Enter
// wipes the boxes; a click leaves the focus where it was, so typing goes on in the same box.
class Sponge : public QAbstractButton
{
public:
    // Shows the picture in `file`.
    Sponge(const QString &file, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Starts decoding the picture for its first frame (ShownPicture::prepare).
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ShownPicture m_picture;
};

} // namespace editor

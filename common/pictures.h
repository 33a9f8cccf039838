// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

// The picture in `file` decoded at the size it is shown (in logical pixels, for a screen of the
// given pixel ratio): a JPEG decoder scales while it decodes, far faster than decoding it whole.
QPixmap pictureAtSize(const QString &file, QSize size, qreal devicePixelRatio);

// A picture stretched over the widget. It is decoded as it is painted, and only when painted at
// a size it was not decoded at: a window made at its design size and shown maximised decodes it
// once, at the size it shows, and never at a size nobody sees.
class PictureBox : public QWidget
{
public:
    PictureBox(const QString &file, QWidget *parent);

    // The picture as last decoded, in the screen's pixels; null before the first paint.
    const QPixmap &decoded() const { return m_decoded; }
    // How many times it has been decoded.
    int decodes() const { return m_decodes; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_file;
    QPixmap m_decoded;
    int m_decodes = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <atomic>
#include <future>
#include <memory>
#include <vector>

// The picture in `file` at its own size, read in the format its name ends with (by its content
// where the name gives none).
QImage pictureFile(const QString &file);

// The picture in `file` decoded at the size it is shown (in logical pixels, for a screen of the
// given pixel ratio): a JPEG decoder scales while it decodes, far faster than decoding it whole.
QPixmap pictureAtSize(const QString &file, QSize size, qreal devicePixelRatio);

// A picture kept decoded at the size it is drawn, decoded again only when that size changes: a
// window made at its design size and shown maximised decodes it once, at the size it shows, and
// never at a size nobody sees.
class ShownPicture
{
public:
    // How much of the picture is kept for a control larger than the picture's own pixels.
    enum class Larger {
        // Decoded at the control's size, drawn as it is.
        Decode,
        // Kept at its own size and stretched as it is drawn: the same look for a picture of soft
        // gradients, and no window-sized copy kept beside the window's own pixels.
        Stretch,
    };

    explicit ShownPicture(const QString &file, Larger larger = Larger::Decode)
        : m_file(file), m_larger(larger)
    {
    }

    // Starts decoding the picture for a control just given `size`, before it is first drawn:
    // on a desktop beside the window's own work until its first frame. Does nothing once it
    // has been decoded or prepared. Should the control be drawn at another size after all,
    // that decoding is counted and not used.
    void prepare(QSize size, qreal devicePixelRatio);
    // The picture for a control of `size` on a screen of `devicePixelRatio`, decoding it first
    // if it was not decoded for just that size.
    const QPixmap &at(QSize size, qreal devicePixelRatio);
    // Draws the picture over `target` of a control of `target`'s size.
    void draw(QPainter &painter, const QRect &target, qreal devicePixelRatio);
    // The picture as last decoded, in the screen's pixels; null before it is first drawn.
    const QPixmap &decoded() const { return m_decoded; }
    // How many times it has been decoded.
    int decodes() const { return m_decodes; }

private:
    // The size the picture is decoded at for a control of `pixels` (the screen's).
    QSize decodedSize(QSize pixels);

    QString m_file;
    Larger m_larger;
    // The picture's own size, once read.
    QSize m_own;
    QPixmap m_decoded;
    // What the picture was decoded for, in the screen's pixels.
    QSize m_decodedFor;
    // Counted by the decoding itself, which prepare() leaves to another thread.
    std::atomic<int> m_decodes = 0;
    // The picture that prepare() started decoding, and for what size (the screen's pixels),
    // until at() takes it. Last, so that it is gone, its decoding finished, before the count is.
    QSize m_preparedFor;
    std::future<QImage> m_prepared;
};

// A picture stretched over the widget, decoded as it is painted (see ShownPicture).
class PictureBox : public QWidget
{
public:
    PictureBox(const QString &file, QWidget *parent,
               ShownPicture::Larger larger = ShownPicture::Larger::Decode);

    // The picture as last decoded, in the screen's pixels; null before the first paint.
    const QPixmap &decoded() const { return m_picture.decoded(); }
    // How many times it has been decoded.
    int decodes() const { return m_picture.decodes(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Starts decoding the picture for its first frame (ShownPicture::prepare).
    void resizeEvent(QResizeEvent *event) override;

private:
    ShownPicture m_picture;
};

// A picture drawn from pieces, each a file of its own drawn over its part of the whole: a
// large picture whose middle is a soft gradient keeps that middle at a few of its pixels and
// only its sharp edges at full size (each piece a ShownPicture).
class PiecedPictureBox : public QWidget
{
public:
    // A piece: its file, its place in the whole, in the whole's own pixels, and how much of it
    // is kept where it shows larger than its own pixels.
    struct Piece
    {
        QString file;
        QRect part;
        ShownPicture::Larger larger = ShownPicture::Larger::Stretch;
    };

    // `whole` is the size of the picture the pieces are cut from, which they cover together.
    PiecedPictureBox(QSize whole, const std::vector<Piece> &pieces, QWidget *parent);

    // How many pieces the picture has.
    int pieces() const { return int(m_pieces.size()); }
    // Where piece n lies in the widget, in its own coordinates.
    QRect shownPart(int n) const;
    // Piece n as last decoded, in the screen's pixels; null before it is first drawn.
    const QPixmap &decoded(int n) const { return m_pieces[n]->decoded(); }
    // How many times piece n has been decoded.
    int decodes(int n) const { return m_pieces[n]->decodes(); }
    // The parts of the widget, in its own coordinates, that opaque controls over it cover
    // whole, which it need not draw.
    void setCovered(const QRegion &covered) { m_covered = covered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Starts decoding the pieces for their first frame (ShownPicture::prepare).
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize m_whole;
    QRegion m_covered;
    std::vector<QRect> m_parts;
    std::vector<std::unique_ptr<ShownPicture>> m_pieces;
};

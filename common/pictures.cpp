// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "aside.h"
#include "picturedecoder.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Has `reader` read `file` in the format its name ends with, without asking its content. Left
// to find the format itself, Qt's reader loads every picture plugin installed to ask each
// whether it reads the file, even for a PNG, which it reads itself (some 2 ms at start).
void readByName(QImageReader &reader, const QString &file)
{
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (format.isEmpty()) // a name without a format is left to the content
        return;
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

// The picture in `file` at `pixels` (at its own size where `pixels` is empty): as it was decoded
// ahead, or else by Qt's decoder.
QImage decodedPicture(const QString &file, QSize pixels)
{
    QImage ahead = decodedAhead(file, pixels);
    if (!ahead.isNull())
        return ahead;
    QImageReader reader(file);
    readByName(reader, file);
    reader.setScaledSize(pixels);
    return reader.read();
}

QPixmap shownPixmap(QImage image, qreal devicePixelRatio)
{
    // An opaque picture keeps the format it was decoded in: the browser's decoder gives it in
    // the browser canvas's own byte order, which is then copied and not converted as it is drawn.
    const Qt::ImageConversionFlags flags = image.hasAlphaChannel() ? Qt::AutoColor : Qt::NoFormatConversion;
    QPixmap pixmap = QPixmap::fromImage(std::move(image), flags);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// The own size of the picture in `file`: as decoded ahead, or else as its file's header gives it.
QSize ownSize(const QString &file)
{
    const QSize ahead = sizeDecodedAhead(file);
    if (!ahead.isEmpty())
        return ahead;
    QImageReader reader(file);
    readByName(reader, file);
    return reader.size();
}

// The size a stretched picture of size `own` is kept at for `pixels`: never above its own.
QSize stretchedSize(QSize own, QSize pixels)
{
    const bool larger = own.isValid() && (pixels.width() > own.width() || pixels.height() > own.height());
    return larger ? own : pixels;
}

} // namespace

QImage pictureFile(const QString &file)
{
    return decodedPicture(file, QSize());
}

QPixmap pictureAtSize(const QString &file, QSize size, qreal devicePixelRatio)
{
    return shownPixmap(decodedPicture(file, size * devicePixelRatio), devicePixelRatio);
}

QSize ShownPicture::decodedSize(QSize pixels)
{
    if (m_larger == Larger::Decode)
        return pixels;
    if (m_own.isEmpty())
        m_own = ownSize(m_file);
    return stretchedSize(m_own, pixels);
}

void ShownPicture::prepare(QSize size, qreal devicePixelRatio)
{
    // Only for the first frame: a window shown maximised is resized to its final size some
    // 10 ms before it paints, while it lays out its controls and fills its new backing store.
    // Later sizes are decoded as they are painted, so that a window being resized by hand
    // decodes none that it does not show.
    if (m_prepared.valid() || !m_decoded.isNull())
        return;
    // A stretched picture's own size is read there too: reading a JPEG's here would load Qt's
    // JPEG decoder on the window's thread, in the middle of its layout.
    m_preparedFor = size * devicePixelRatio;
    m_prepared = imageAside([this, file = m_file, larger = m_larger, pixels = m_preparedFor] {
        ++m_decodes;
        return decodedPicture(file, larger == Larger::Decode ? pixels : stretchedSize(ownSize(file), pixels));
    });
}

const QPixmap &ShownPicture::at(QSize size, qreal devicePixelRatio)
{
    const QSize pixels = size * devicePixelRatio;
    if (m_decoded.isNull() || m_decodedFor != pixels || m_decoded.devicePixelRatio() != devicePixelRatio) {
        m_decoded = QPixmap(); // before the next one is made, so that the two are never held at once
        if (m_prepared.valid() && (m_preparedFor == pixels || decodedSize(m_preparedFor) == decodedSize(pixels))) {
            m_decoded = shownPixmap(m_prepared.get(), devicePixelRatio);
        } else {
            m_prepared = {}; // prepared for a size it is not shown at (waits for its decoding)
            m_decoded = shownPixmap(decodedPicture(m_file, decodedSize(pixels)), devicePixelRatio);
            ++m_decodes;
        }
        m_decodedFor = pixels;
    }
    return m_decoded;
}

void ShownPicture::draw(QPainter &painter, const QRect &target, qreal devicePixelRatio)
{
    const QPixmap &picture = at(target.size(), devicePixelRatio);
    if (picture.size() != target.size() * devicePixelRatio)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture);
}

PictureBox::PictureBox(const QString &file, QWidget *parent, ShownPicture::Larger larger)
    : QWidget(parent), m_picture(file, larger)
{
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    // Not the size a window is shown at before its window manager sizes it (sent while it is
    // not yet visible), which may never be painted.
    if (isVisible())
        m_picture.prepare(size(), devicePixelRatioF());
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_picture.draw(painter, rect(), devicePixelRatioF());
}

PiecedPictureBox::PiecedPictureBox(QSize whole, const std::vector<Piece> &pieces, QWidget *parent)
    : QWidget(parent), m_whole(whole)
{
    // The pieces fill the widget whole, and what they leave out is covered by the controls over
    // it: the window need not fill its background under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const Piece &piece : pieces) {
        m_parts.push_back(piece.part);
        m_pieces.push_back(std::make_unique<ShownPicture>(piece.file, piece.larger));
    }
}

QRect PiecedPictureBox::shownPart(int n) const
{
    // Each edge scaled from the whole and rounded alone, so that pieces that meet in the whole
    // meet on the screen too, with no gap and no overlap between them.
    const QRect &part = m_parts[n];
    const auto x = [this](int x) { return qRound(qreal(x) * width() / m_whole.width()); };
    const auto y = [this](int y) { return qRound(qreal(y) * height() / m_whole.height()); };
    return QRect(QPoint(x(part.left()), y(part.top())),
                 QPoint(x(part.left() + part.width()) - 1, y(part.top() + part.height()) - 1));
}

void PiecedPictureBox::resizeEvent(QResizeEvent *)
{
    // As a PictureBox does: not the size a window is shown at before it is sized.
    if (isVisible())
        for (int n = 0; n < pieces(); ++n)
            m_pieces[n]->prepare(shownPart(n).size(), devicePixelRatioF());
}

void PiecedPictureBox::paintEvent(QPaintEvent *event)
{
    // Each pixel a piece's stretching makes costs alike, and most of it may lie under controls.
    const QRegion shown = event->region() - m_covered;
    QPainter painter(this);
    painter.setClipRegion(shown);
    for (int n = 0; n < pieces(); ++n) {
        const QRect target = shownPart(n);
        // A piece the paint does not reach is neither drawn nor decoded for it.
        if (shown.intersects(target))
            m_pieces[n]->draw(painter, target, devicePixelRatioF());
    }
}

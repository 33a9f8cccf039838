// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

// The one conversion between a window's design, in twips (1/1440 inch), and its logical pixels:
// the design drawn at the screen's logical DPI, magnified by the board's factor and placed with
// its top-left corner at the origin, a point of the window's client area.
class TwipScale
{
public:
    explicit TwipScale(qreal logicalDpi, qreal factor = 1.0, QPoint origin = {})
        : m_pixelsPerTwip(logicalDpi / 1440.0 * factor), m_factor(factor), m_origin(origin)
    {
    }

    // The scale at which a design of `designTwips` fits a client area of `client` pixels whole,
    // centred, as large as it can be and never smaller than `minimumFactor`; where even that does
    // not fit, the design keeps the top-left corner and is cut on the right and below.
    static TwipScale fitting(qreal logicalDpi, QSizeF designTwips, QSize client, qreal minimumFactor)
    {
        const TwipScale design(logicalDpi);
        const QSizeF designPixels(design.toPixels(designTwips.width()), design.toPixels(designTwips.height()));
        qreal factor = std::min(client.width() / designPixels.width(), client.height() / designPixels.height());
        // A client of the design's own size in whole pixels shows the design as it was drawn.
        const qreal largest = std::max(designPixels.width(), designPixels.height());
        if (std::abs(factor - 1.0) * largest < 1.0)
            factor = 1.0;
        factor = std::max(factor, minimumFactor);
        const QPoint origin(std::max(0, qRound((client.width() - designPixels.width() * factor) / 2)),
                            std::max(0, qRound((client.height() - designPixels.height() * factor) / 2)));
        return TwipScale(logicalDpi, factor, origin);
    }

    // How much larger than at the screen's logical DPI the design is drawn.
    qreal factor() const { return m_factor; }
    // Where the design's top-left corner lies in the client area.
    QPoint origin() const { return m_origin; }

    // Lengths.
    qreal toPixels(qreal twips) const { return twips * m_pixelsPerTwip; }
    int toWholePixels(qreal twips) const { return qRound(toPixels(twips)); }
    qreal toTwips(qreal pixels) const { return pixels / m_pixelsPerTwip; }
    // A width the design gives in pixels, such as a line's: magnified, and never thinner than 1.
    int toLinePixels(int designPixels) const { return std::max(1, qRound(designPixels * m_factor)); }
    // The same width drawn `factor` times as wide, in logical pixels, rounded to whole pixels of
    // a screen of the given pixel ratio: at a ratio such as 1.5 a width rounded in logical pixels
    // would come out a device pixel wider or narrower by where it lies.
    static qreal toScreenLinePixels(int designPixels, qreal factor, qreal ratio)
    {
        return std::max(1, qRound(designPixels * factor * ratio)) / ratio;
    }
    // A font size the design gives in points.
    qreal toPoints(qreal designPoints) const { return designPoints * m_factor; }

    // Places of the design in the client area, and back.
    QPoint toWindow(qreal left, qreal top) const
    {
        return m_origin + QPoint(toWholePixels(left), toWholePixels(top));
    }
    QRect toWindow(qreal left, qreal top, qreal width, qreal height) const
    {
        return QRect(toWindow(left, top), QSize(toWholePixels(width), toWholePixels(height)));
    }
    QPointF toDesign(QPointF windowPixels) const
    {
        return QPointF(toTwips(windowPixels.x() - m_origin.x()), toTwips(windowPixels.y() - m_origin.y()));
    }

private:
    qreal m_pixelsPerTwip;
    qreal m_factor;
    QPoint m_origin;
};

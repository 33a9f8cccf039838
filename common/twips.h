#pragma once

#include <QtGlobal>

// The one conversion between twips (1/1440 inch) and logical pixels at a screen's logical DPI.
class TwipScale
{
public:
    explicit TwipScale(qreal logicalDpi) : m_pixelsPerTwip(logicalDpi / 1440.0) {}

    qreal toPixels(qreal twips) const { return twips * m_pixelsPerTwip; }
    int toWholePixels(qreal twips) const { return qRound(toPixels(twips)); }
    qreal toTwips(qreal pixels) const { return pixels / m_pixelsPerTwip; }

private:
    qreal m_pixelsPerTwip;
};

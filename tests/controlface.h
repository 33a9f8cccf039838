// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <cstdlib>

// What a flat-faced control shows within an area of a picture of it: the colour of its face (the
// commonest colour there) and how many pixels of its caption stand out from the face, darker or
// lighter.
struct ControlFace
{
    QColor face;
    int darker = 0;
    int lighter = 0;
};

inline ControlFace readControlFace(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    ControlFace result;
    QRgb face = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    result.face = QColor::fromRgb(face);
    // Far enough from the face to be letters, not the soft edge of the face's own shading.
    constexpr int Apart = 40;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const int difference = qGray(it.key()) - qGray(face);
        if (difference <= -Apart)
            result.darker += it.value();
        else if (difference >= Apart)
            result.lighter += it.value();
    }
    return result;
}

// Every channel within `tolerance` of the expected colour's.
inline bool closeTo(const QColor &colour, const QColor &expected, int tolerance)
{
    return std::abs(colour.red() - expected.red()) <= tolerance
            && std::abs(colour.green() - expected.green()) <= tolerance
            && std::abs(colour.blue() - expected.blue()) <= tolerance;
}

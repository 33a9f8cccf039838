// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// A colour written the Windows way, &H00BBGGRR&: blue, green and red bytes.
inline QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

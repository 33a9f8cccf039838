// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturedecoder.h"

QImage decodedAhead(const QString &, QSize)
{
    return {};
}

QSize sizeDecodedAhead(const QString &)
{
    return {};
}

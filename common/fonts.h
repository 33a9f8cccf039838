// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

// A font of the named Windows family, falling back to a free family with the same look and
// Cyrillic letters where the Windows one is not installed.
QFont classroomFont(const QString &windowsFamily, qreal pointSize, int weight, bool italic = false);

// Adds the fonts found in `folder` for each Windows family of the programs of which this computer
// has neither the family nor a stand-in, so that the windows look as designed anywhere; returns
// the names of the files it added.
QStringList addMissingFonts(const QString &folder);

#pragma once

#include <QFont>
#include <QString>

// A font of the named Windows family, falling back to a free family with the same look and
// Cyrillic letters where the Windows one is not installed.
QFont classroomFont(const QString &windowsFamily, qreal pointSize, int weight, bool italic = false);

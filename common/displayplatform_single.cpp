// SPDX-License-Identifier: GPL-3.0-or-later
#include "displayplatform.h"

QString chooseDisplayPlatforms()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return QStringLiteral("Програмі потрібна графічна стільниця, а платформа «%1», яку задає "
                              "змінна середовища QT_QPA_PLATFORM, не запустилася. Приберіть цю "
                              "змінну й запустіть програму знову.")
                .arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
    return QStringLiteral("Програмі потрібна графічна стільниця, а її не знайдено. Запустіть "
                          "програму зі стільниці, подвійним клацанням у папці програми.");
}

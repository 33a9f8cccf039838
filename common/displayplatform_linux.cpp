// SPDX-License-Identifier: GPL-3.0-or-later
#include "displayplatform.h"

QString chooseDisplayPlatforms()
{
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return QStringLiteral("Програмі потрібна графічна стільниця, а платформа «%1», яку задає "
                              "змінна середовища QT_QPA_PLATFORM, не запустилася. Приберіть цю "
                              "змінну (unset QT_QPA_PLATFORM) й запустіть програму знову.")
                .arg(chosen);
    // X11 wherever there is one, Xwayland too, as the programs have always been seen and
    // tested; Wayland only where no X server answers. Qt on its own would take Wayland first in
    // a Wayland session other than GNOME's.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");

    // Whoever is told this started the program from somewhere; what the environment names tells
    // from where, and so what went wrong.
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString x11 = qEnvironmentVariable("DISPLAY");
    const QString sameUser = QStringLiteral(
            "Запустіть програму від імені того користувача, який увійшов у систему (не через sudo "
            "чи su); якщо не допоможе, вийдіть із сеансу, увійдіть знову й запустіть програму ще раз.");
    if (!wayland.isEmpty())
        return QStringLiteral("Програмі потрібна графічна стільниця, а зі стільницею Wayland («%1») "
                              "з’єднатися не вдалося. ")
                       .arg(wayland)
                + sameUser;
    if (!x11.isEmpty())
        return QStringLiteral("Програмі потрібна графічна стільниця, а з X-сервером стільниці («%1») "
                              "з’єднатися не вдалося. ")
                       .arg(x11)
                + sameUser;
    return QStringLiteral("Програмі потрібна графічна стільниця, а її не знайдено: програму запущено "
                          "поза стільницею (у текстовій консолі чи через ssh). Увійдіть у графічний "
                          "сеанс і запустіть програму звідти: з меню програм або подвійним клацанням "
                          "у папці програми.");
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// Qt's browser platform shows a notification as a plain element that no screen reader watches;
// the page's live region is read whenever its text changes. The same words twice are told twice:
// the region is emptied first, and filled once the browser has seen it empty.
EM_JS(void, tellLiveRegion, (const char *text), {
    const region = document.getElementById("announcements");
    if (!region)
        return;
    const words = UTF8ToString(text);
    clearTimeout(region.sentFill);
    region.textContent = "";
    if (words)
        region.sentFill = setTimeout(() => { region.textContent = words; }, 50);
});
#endif

void tellPage(const QString &text)
{
#ifdef __EMSCRIPTEN__
    tellLiveRegion(text.toUtf8().constData());
#else
    Q_UNUSED(text);
#endif
}

QAccessibleInterface *announcerAccessibility(const QString &, QObject *object)
{
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(announcerAccessibility);
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::say(const QString &text)
{
    // A screen reader speaks a notification when it shows.
    hide();
    setAccessibleName(text);
    show();
    tellPage(text);
}

void Announcer::withdraw()
{
    hide();
    tellPage(QString());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include "testplace.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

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
    tellLiveRegion(text);
}

void Announcer::withdraw()
{
    hide();
    tellLiveRegion(QString());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Tells a screen reader, in so many words, what a window did where the keyboard focus stays
// (a card picked up, a test saved): an accessible notification, shown for the moment it is
// spoken. It is never painted and takes no mouse. In a browser the words also go into the page's
// live region (#announcements), which the browser hands to the screen reader.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    // Says the text once, also when it is the same as the last.
    void say(const QString &text);
    // Takes the last words off the screen reader's view once they no longer hold.
    void withdraw();
    // The last text said, or none.
    QString said() const { return accessibleName(); }
};

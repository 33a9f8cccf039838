// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "colours.h"
#include "pictures.h"
#include "testplace.h"

#include <QIcon>
#include <QPixmap>
#include <QtMath>
#include <QWidget>

void dressFormWindow(QWidget &window, const QString &caption, const QString &icon,
                     quint32 backColour, int widthTwips, int heightTwips, const TwipScale &scale)
{
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(caption);
    giveWindowIcon(window, [icon] {
        // The large picture serves a task bar or a window list that shows icons above 32 pixels.
        QIcon pictures;
        pictures.addPixmap(QPixmap::fromImage(pictureFile(QStringLiteral(":/pictures/%1.png").arg(icon))));
        pictures.addPixmap(QPixmap::fromImage(pictureFile(QStringLiteral(":/pictures/%1-128.png").arg(icon))));
        return pictures;
    });
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, fromBgr(backColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(scale.toWholePixels(widthTwips), scale.toWholePixels(heightTwips));
    window.setMinimumSize(qCeil(scale.toPixels(widthTwips) * smallestBoard()),
                          qCeil(scale.toPixels(heightTwips) * smallestBoard()));
}

TwipScale boardScale(const QWidget &window, int widthTwips, int heightTwips)
{
    return TwipScale::fitting(window.logicalDpiY(), QSizeF(widthTwips, heightTwips), window.size(),
                              smallestBoard());
}

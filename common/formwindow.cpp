#include "formwindow.h"

#include "colours.h"
#include "twips.h"

#include <QIcon>
#include <QWidget>

void dressFormWindow(QWidget &window, const QString &caption, const QString &icon,
                     quint32 backColour, int widthTwips, int heightTwips, const TwipScale &scale)
{
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(caption);
    window.setWindowIcon(QIcon(QStringLiteral(":/pictures/") + icon));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, fromBgr(backColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(scale.toWholePixels(widthTwips), scale.toWholePixels(heightTwips));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program does to show the pupil something: one maximised window with
// one label. The start-up benchmark times the player against it.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    QLabel label(QStringLiteral("Речення"), &window);
    window.showMaximized();
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// desktopsave FOLDER TEXT1 ... TEXT24: the desktop editor, on Qt's offscreen platform, with the
// given texts in its boxes and its button pressed; it saves Тест.txt in FOLDER as it would for a
// teacher. The browser's download is compared with that file.

#include <form1.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 + TestEntryCount) {
        std::fprintf(stderr, "usage: desktopsave FOLDER TEXT1 ... TEXT24\n");
        return 2;
    }
    editor::Form1 window(args.at(1));
    window.load();
    window.show();
    window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->setPlainText(args.at(2));
    for (int n = 2; n <= TestEntryCount; ++n)
        window.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n))->setText(args.at(1 + n));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    button->click();
    // The button goes grey once the save is done.
    return button->isEnabled() ? 1 : 0;
}

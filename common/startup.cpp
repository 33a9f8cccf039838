// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "displayplatform.h"
#include "heap.h"
#include "screenreaders.h"
#include "systemfonts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

// Standard error carries UTF-8 on every system: Windows' ANSI code page would turn the Ukrainian
// words into question marks.
namespace {

QtMessageHandler qtHandler = nullptr;
// What to tell should no display platform start, chosen with the platforms.
QString withoutDesktop;

// Qt ends the program with a fatal message when no platform plugin starts; nothing of the
// program can run then, so only the reason is told, in the pupil's and the teacher's language.
void fatalWithoutDesktop(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        qtHandler(type, context, text);
        return;
    }
    std::fputs((withoutDesktop + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fputs(("(" + text.toUtf8() + ")\n").constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> startApplication(int &argc, char **argv)
{
    shareOneHeap();
    readSystemFontsAside();
    serveScreenReaders();
    withoutDesktop = chooseDisplayPlatforms();
    qtHandler = qInstallMessageHandler(fatalWithoutDesktop);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    return app;
}

void reportFatalError(QWidget *parent, const QString &title, const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    std::fflush(stderr);
    // On these platforms a box has no screen, and waiting for a click would hold the program
    // for good.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    // Not exec(): a browser cannot block inside a handler.
    auto *box = new QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, qApp, [] { QCoreApplication::exit(1); });
    box->open();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <displayplatform.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

// Runs one of the real programs, copied alone into `folder`, with these changes to the
// environment (an empty value removes a variable).
Run runProgram(const QString &program, const QString &folder,
               const QList<std::pair<QString, QString>> &changes)
{
    const QString copy = QDir(folder).filePath(QFileInfo(program).fileName());
    if (!QFileInfo::exists(copy))
        QFile::copy(program, copy);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : changes) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(copy, {});
    Run run;
    // A program that waits for a click nobody can give is killed here, and fails the test.
    run.finished = process.waitForFinished(60000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void withoutADesktopSaysSoAndEnds_data();
    void withoutADesktopSaysSoAndEnds();
    // X11 wherever an X server answers, Xwayland too, as before; Wayland where none does.
    void platformsTriedAreX11ThenWayland_data();
    void platformsTriedAreX11ThenWayland();
    void playerWithoutATestEndsWhereNobodyCanAnswer_data();
    void playerWithoutATestEndsWhereNobodyCanAnswer();
};

void StartupTest::withoutADesktopSaysSoAndEnds_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    // What the message must name, and what it must not say to whoever is in that place.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("never");
    // A path that no compositor listens on, and a display no X server has.
    const QString noCompositor = QStringLiteral("/nonexistent/wayland-sent");
    const QString noServer = QStringLiteral(":9999");
    for (const char *program : {PLAYER_PATH, EDITOR_PATH}) {
        const QString path = QString::fromUtf8(program);
        const QString name = QFileInfo(path).fileName();
        QTest::addRow("%s, no display", qPrintable(name))
                << path << QString() << QString() << QString()
                << QStringList{QStringLiteral("поза стільницею")} << QStringList();
        QTest::addRow("%s, unknown platform", qPrintable(name))
                << path << QString() << QString() << QStringLiteral("nonesuch")
                << QStringList{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("«nonesuch»")}
                << QStringList();
        // Started from a Wayland desktop, by a double click or its menu, where the compositor
        // cannot be reached: nothing of X11 or of double clicks is any use there.
        QTest::addRow("%s, Wayland out of reach", qPrintable(name))
                << path << QString() << noCompositor << QString()
                << QStringList{QStringLiteral("Wayland"), noCompositor}
                << QStringList{QStringLiteral("X11"), QStringLiteral("X-сервер"), QStringLiteral("клацан")};
        QTest::addRow("%s, X server out of reach", qPrintable(name))
                << path << noServer << QString() << QString()
                << QStringList{QStringLiteral("X-сервер"), noServer}
                << QStringList{QStringLiteral("Wayland"), QStringLiteral("клацан")};
    }
}

void StartupTest::withoutADesktopSaysSoAndEnds()
{
    QFETCH(QString, program);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(QStringList, names);
    QFETCH(QStringList, never);
    QTemporaryDir dir;
    const Run run = runProgram(program, dir.path(),
                               {{QStringLiteral("DISPLAY"), x11},
                                {QStringLiteral("WAYLAND_DISPLAY"), wayland},
                                {QStringLiteral("XDG_SESSION_TYPE"), wayland.isEmpty() ? QString() : QStringLiteral("wayland")},
                                {QStringLiteral("QT_QPA_PLATFORM"), platform}});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("потрібна графічна стільниця")),
             qPrintable(run.errors));
    // The message is one line; Qt's own warnings come before it, its reason after.
    QString message;
    for (const QString &line : run.errors.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("потрібна графічна стільниця")))
            message = line;
    for (const QString &name : names)
        QVERIFY2(message.contains(name), qPrintable(name + QStringLiteral(": ") + run.errors));
    for (const QString &word : never)
        QVERIFY2(!message.contains(word), qPrintable(word + QStringLiteral(": ") + run.errors));
}

void StartupTest::platformsTriedAreX11ThenWayland_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("tried");
    QTest::newRow("none chosen") << QByteArray() << QByteArray("xcb;wayland");
    QTest::newRow("the user's own") << QByteArray("wayland") << QByteArray("wayland");
}

void StartupTest::platformsTriedAreX11ThenWayland()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, tried);
    const QByteArray before = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", chosen);
    chooseDisplayPlatforms();
    const QByteArray after = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", before);
    QCOMPARE(after, tried);
}

void StartupTest::playerWithoutATestEndsWhereNobodyCanAnswer_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no test") << false << QStringLiteral("файл тесту не знайдено");
    QTest::newRow("a pipe by the test's name") << true << QStringLiteral("не звичайний файл");
}

void StartupTest::playerWithoutATestEndsWhereNobodyCanAnswer()
{
    QFETCH(bool, pipe);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    if (pipe) {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Тест.txt"))).constData(),
                          0644),
                 0);
#endif
    }
    const Run run = runProgram(QString::fromUtf8(PLAYER_PATH), dir.path(),
                               {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"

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
    void playerWithoutATestEndsWhereNobodyCanAnswer_data();
    void playerWithoutATestEndsWhereNobodyCanAnswer();
};

void StartupTest::withoutADesktopSaysSoAndEnds_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("platform");
    for (const char *program : {PLAYER_PATH, EDITOR_PATH}) {
        const QString name = QFileInfo(QString::fromUtf8(program)).fileName();
        QTest::addRow("%s, no display", qPrintable(name)) << QString::fromUtf8(program) << QString();
        QTest::addRow("%s, unknown platform", qPrintable(name))
                << QString::fromUtf8(program) << QStringLiteral("nonesuch");
    }
}

void StartupTest::withoutADesktopSaysSoAndEnds()
{
    QFETCH(QString, program);
    QFETCH(QString, platform);
    QTemporaryDir dir;
    const Run run = runProgram(program, dir.path(),
                               {{QStringLiteral("DISPLAY"), QString()},
                                {QStringLiteral("WAYLAND_DISPLAY"), QString()},
                                {QStringLiteral("QT_QPA_PLATFORM"), platform}});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("потрібна графічна стільниця")),
             qPrintable(run.errors));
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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a command to its end; returns whether it succeeded, with its output kept for failures.
bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(120000);
    const QString text = QString::fromUtf8(process.readAll());
    if (output)
        *output = text;
    if (!done || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "\n" << text;
        return false;
    }
    return true;
}

bool install(const QString &prefix)
{
    return run(QStringLiteral(CMAKE_PROGRAM),
               {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefix});
}

QString desktopValue(const QByteArray &entry, const QString &key)
{
    for (const QString &line : QString::fromUtf8(entry).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QString();
}

} // namespace

class InstallTest : public QObject
{
    Q_OBJECT

private slots:
    void installsOneFolderTree();
    void reinstallKeepsTheTeachersTest();
    void menuEntriesForAnUnpackedFolder();
    void packsTheTree();
};

void InstallTest::installsOneFolderTree()
{
    QTemporaryDir dir;
    const QString prefix = dir.path() + QStringLiteral("/Речення вчителя");
    QVERIFY(install(prefix));
    for (const QString &program : {QStringLiteral("sentplay"), QStringLiteral("sentedit")}) {
        const QFileInfo info(prefix + QStringLiteral("/bin/") + program);
        QVERIFY2(info.isExecutable(), qPrintable(info.filePath()));

        const QString entryPath = prefix + QStringLiteral("/share/applications/") + program + QStringLiteral(".desktop");
        const QByteArray entry = contents(entryPath);
        QVERIFY2(!entry.isEmpty(), qPrintable(entryPath));
        QCOMPARE(desktopValue(entry, QStringLiteral("Exec")), QLatin1Char('"') + info.filePath() + QLatin1Char('"'));
        QVERIFY(QFileInfo::exists(desktopValue(entry, QStringLiteral("Icon"))));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validator.isEmpty()) {
            QString complaints;
            QVERIFY2(run(validator, {entryPath}, &complaints), qPrintable(complaints));
        }
    }
    // The test lies beside the programs, the only place they look for it.
    QCOMPARE(contents(prefix + QStringLiteral("/bin/Тест.txt")), contents(QStringLiteral(SAMPLE_TEST_PATH)));
    QVERIFY(QFileInfo::exists(prefix + QStringLiteral("/share/icons/hicolor/32x32/apps/sentences.png")));
}

void InstallTest::reinstallKeepsTheTeachersTest()
{
    QTemporaryDir dir;
    QVERIFY(install(dir.path()));
    const QString test = dir.path() + QStringLiteral("/bin/Тест.txt");
    const QByteArray teachers = QByteArray("\"\"\r\n").repeated(24);
    {
        QFile file(test);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(teachers);
    }
    QVERIFY(install(dir.path()));
    QCOMPARE(contents(test), teachers);
}

void InstallTest::menuEntriesForAnUnpackedFolder()
{
    QTemporaryDir dir;
    QVERIFY(install(dir.path()));
    QTemporaryDir menu;
    QVERIFY(run(QStringLiteral("sh"), {dir.path() + QStringLiteral("/bin/sentences-menu"), menu.path()}));
    const QByteArray entry = contents(menu.path() + QStringLiteral("/sentedit.desktop"));
    QCOMPARE(desktopValue(entry, QStringLiteral("Exec")),
             QLatin1Char('"') + dir.path() + QStringLiteral("/bin/sentedit\""));
    QCOMPARE(desktopValue(entry, QStringLiteral("Path")), dir.path() + QStringLiteral("/bin"));
}

void InstallTest::packsTheTree()
{
    QTemporaryDir dir;
    QVERIFY(run(QStringLiteral(CPACK_PROGRAM),
                {QStringLiteral("--config"), QStringLiteral(BUILD_DIR "/CPackConfig.cmake"),
                 QStringLiteral("-B"), dir.path()}));
    const QStringList archives = QDir(dir.path()).entryList({QStringLiteral("*.tar.gz")});
    QCOMPARE(archives.size(), 1);
    QString listing;
    QVERIFY(run(QStringLiteral("tar"), {QStringLiteral("tzf"), dir.path() + QLatin1Char('/') + archives.first()}, &listing));
    const QString top = archives.first().chopped(int(qstrlen(".tar.gz")));
    for (const QString &file : {QStringLiteral("bin/sentplay"), QStringLiteral("bin/sentedit"),
                                QStringLiteral("bin/Тест.txt"), QStringLiteral("bin/sentences-menu"),
                                QStringLiteral("share/icons/hicolor/128x128/apps/sentences.png")})
        QVERIFY2(listing.contains(top + QLatin1Char('/') + file), qPrintable(file));
    // Entries naming the packing folder would point nowhere once unpacked.
    QVERIFY(!listing.contains(QLatin1String(".desktop")));
}

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"

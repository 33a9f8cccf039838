// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QDirIterator>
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
// A non-empty `destdir` is handed on as DESTDIR, the staging root of a distribution's build.
bool run(const QString &program, const QStringList &arguments, QString *output = nullptr,
         const QString &destdir = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR"));
    if (!destdir.isEmpty())
        environment.insert(QStringLiteral("DESTDIR"), destdir);
    process.setProcessEnvironment(environment);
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

bool install(const QString &prefix, const QString &destdir = QString())
{
    return run(QStringLiteral(CMAKE_PROGRAM),
               {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefix},
               nullptr, destdir);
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
    void stagesUnderDestdir();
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

void InstallTest::stagesUnderDestdir()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/staging");
    const QString prefix = QStringLiteral("/opt/sentences-staged-by-installtest");
    QVERIFY(!QFileInfo::exists(prefix));
    QVERIFY(install(prefix, root));

    const QString bin = root + prefix + QStringLiteral("/bin/");
    QCOMPARE(contents(bin + QStringLiteral("Тест.txt")), contents(QStringLiteral(SAMPLE_TEST_PATH)));
    QVERIFY(QFileInfo(bin + QStringLiteral("sentedit")).isExecutable());
    // Everything lands under the prefix inside the staging root, nothing beside it.
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QVERIFY2(file.startsWith(root + prefix + QLatin1Char('/')), qPrintable(file));
    }
    QVERIFY(!QFileInfo::exists(prefix));
    // The menu names the programs where they will lie once the staged tree is in place.
    const QByteArray entry = contents(root + prefix + QStringLiteral("/share/applications/sentedit.desktop"));
    QCOMPARE(desktopValue(entry, QStringLiteral("Exec")), QLatin1Char('"') + prefix + QStringLiteral("/bin/sentedit\""));

    // A test already in the staged tree is kept.
    const QByteArray teachers = QByteArray("\"\"\r\n").repeated(24);
    {
        QFile file(bin + QStringLiteral("Тест.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(teachers);
    }
    QVERIFY(install(prefix, root));
    QCOMPARE(contents(bin + QStringLiteral("Тест.txt")), teachers);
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

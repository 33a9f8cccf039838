// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptools.h"
#include "peresources.h"
#include "screentext.h"

#include <testfile.h>

#include <QBuffer>

#include <controlface.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVersionNumber>
#include <QXmlStreamReader>
#include <QtMath>

#include <csignal>
#include <unistd.h>

// A download as a teacher gets it, unpacked and started on a machine with nothing of the
// project's on it: the Linux folder as an ordinary user of a clean Debian, the Windows folder
// under Wine. SENT_PACKAGE says which. SENT_SESSION=wayland runs the Linux folder on a Wayland
// compositor without X (tests/package/wayland.sh), where no tool moves the pointer or types:
// there the screen is read through the compositor's screenshooter and the editor is filled
// through the accessibility bus.
class PackageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void unpacksIntoOneVersionedFolder();
    void holdsWhatItNeeds_data();
    void holdsWhatItNeeds();
    void zipNamesTheTestInUtf8();
    void binariesAreStrippedAndSelfContained();
    void binariesNeedNoNewerSystemThanDebian11();
    void menuEntriesNameTheFolder();
    void menuEntriesStartTheProgramsFromAnyFolder();
    void playerOpensAndDealsTheSample();
    void playerPlaysTheSampleByPointer();
    void editorSavesWhatIsTyped();
    void playerDealsTheSavedTest();
    void playerWithoutTestReportsAndExits();
    void editorShowsTheDesignsColours();
    void wineOffersNoFontsOfThisMachine();
    void exesCarryTheirManifest_data();
    void exesCarryTheirManifest();
    void exesCarryTheirVersion_data();
    void exesCarryTheirVersion();
    void exesCarryTheirOwnIcons();
    void windowsShowTheirOwnIcons();
    void menuEntriesShowTheirOwnIcons();

private:
    bool isWindows() const { return m_system == QLatin1String("windows"); }
    // The screen as the Wayland compositor shows it, kept under the name given.
    QImage waylandScreenshot(const QString &name) const;
    // The same as playerDeals, on Wayland: the cards and the window's title bar on the screen.
    void playerDealsOnWayland(const QString &screenshotName);
    QString archive() const;
    // Starts one of the two programs from the unpacked folder.
    void start(QProcess &process, const QString &program) const;
    QString run(const QString &program, const QStringList &arguments, int *status = nullptr) const;
    // Starts the player, sees it open maximised and deal the test beside it, and ends it.
    void playerDeals(const QString &screenshotName);
    // The resources of one of the unpacked Windows programs.
    QList<PeResource> exeResources(const QString &exe) const;

    QString m_system;
    bool m_wayland = false;
    // What the screenshots' names begin with: the system, the Wine's DPI and the screen's size
    // where they are set.
    QString m_shots;
    // A Wine prefix of the test's own where Wine is set to another DPI, so that the shared
    // prefix keeps its 96.
    QTemporaryDir m_wineHome;
    QString m_winePrefix;
    // A taskbar of SENT_PANEL pixels, where the screen has one.
    std::unique_ptr<QWindow> m_taskbar;
    QString m_name = QStringLiteral("sentences-" PROJECT_VERSION);
    QString m_cleanRoot;       // the clean system, for the Linux folder
    QTemporaryDir m_unpacked;  // the Windows folder's parent
    QString m_folder;          // the unpacked folder, as this process sees it
    QString m_runFolder;       // the same, as the programs see it
    QStringList m_typed;
};

QString PackageTest::archive() const
{
    return QStringLiteral(DIST_DIR "/") + m_name
            + (isWindows() ? QStringLiteral("-windows-x86_64.zip")
                           : QStringLiteral("-linux-x86_64.tar.gz"));
}

QString PackageTest::run(const QString &program, const QStringList &arguments, int *status) const
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000))
        process.kill();
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (process.exitCode() != 0)
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << ":"
                             << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void PackageTest::start(QProcess &process, const QString &program) const
{
    // The test's own Qt settings are not the program's business.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys())
        if (name.startsWith(QLatin1String("QT_")))
            environment.remove(name);
    process.setProcessEnvironment(environment);
    if (isWindows())
        process.start(QStringLiteral(WINE_SCRIPT), {m_runFolder + QLatin1Char('/') + program + QStringLiteral(".exe")});
    else
        process.start(QStringLiteral(IN_CLEAN_SYSTEM_SCRIPT),
                      {m_cleanRoot, m_runFolder + QLatin1Char('/') + program});
}

void PackageTest::initTestCase()
{
    m_system = qEnvironmentVariable("SENT_PACKAGE");
    QVERIFY2(m_system == QLatin1String("linux") || isWindows(), "SENT_PACKAGE: linux or windows");
    QVERIFY2(QFile::exists(archive()), qPrintable(archive() + QStringLiteral(" (scripts/package makes it)")));
    m_wayland = qEnvironmentVariable("SENT_SESSION") == QLatin1String("wayland");
    if (m_wayland) {
        QVERIFY2(!isWindows(), "Wayland is for the Linux folder");
        QVERIFY2(qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("DISPLAY"),
                 "run on Wayland alone, by tests/package/wayland.sh");
    } else {
        QVERIFY(!tool(QStringLiteral("xdotool"), {QStringLiteral("version")}).isEmpty());
    }

    const int panel = qEnvironmentVariableIntValue("SENT_PANEL");
    if (panel > 0) {
        m_taskbar = showTaskbar(panel);
        QVERIFY(m_taskbar);
    }
    int status = 0;
    m_shots = m_system + (m_wayland ? QStringLiteral("-wayland") : QString());
    const QString logPixels = qEnvironmentVariable("SENT_WINE_LOGPIXELS");
    if (isWindows() && !logPixels.isEmpty()) {
        QVERIFY(m_wineHome.isValid());
        m_winePrefix = m_wineHome.filePath(QStringLiteral("prefix"));
        qputenv("WINEPREFIX", QFile::encodeName(m_winePrefix));
        // As Wine's own settings set it: the dots per inch Windows reports to every program.
        QProcess reg;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : environment.keys())
            if (name.startsWith(QLatin1String("QT_")))
                environment.remove(name);
        reg.setProcessEnvironment(environment);
        reg.start(QStringLiteral(WINE_SCRIPT),
                  {QStringLiteral("reg"), QStringLiteral("add"), QStringLiteral("HKCU\\Control Panel\\Desktop"),
                   QStringLiteral("/v"), QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                   QStringLiteral("/d"), logPixels, QStringLiteral("/f")});
        QVERIFY(reg.waitForFinished(300000));
        QCOMPARE(reg.exitCode(), 0);
        m_shots += QLatin1Char('-') + logPixels + QStringLiteral("dpi");
    }
    if (qEnvironmentVariableIsSet("SENT_SCREEN"))
        m_shots += QLatin1Char('-') + qEnvironmentVariable("SENT_SCREEN");
    if (isWindows()) {
        // Python's unpacker, like Windows' own, takes a name as UTF-8 only where the zip says so.
        run(QStringLiteral("python3"),
            {QStringLiteral("-c"), QStringLiteral("import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])"),
             archive(), m_unpacked.path()},
            &status);
        QCOMPARE(status, 0);
        m_folder = m_runFolder = m_unpacked.path() + QLatin1Char('/') + m_name;
        return;
    }

    if (geteuid() != 0)
        QSKIP("the clean system is entered through chroot, which needs root");
    // SENT_DEBIAN: the release of the clean system (11, 12 or 13).
    const QString release = qEnvironmentVariable("SENT_DEBIAN", QStringLiteral("12"));
    if (release != QLatin1String("12"))
        m_shots += QStringLiteral("-debian") + release;
    m_cleanRoot = run(QStringLiteral(CLEAN_SYSTEM_SCRIPT), {release}, &status).trimmed();
    QCOMPARE(status, 0);
    // The pupil's home as a new user has it, with the download in it.
    const QString home = m_cleanRoot + QStringLiteral("/home/pupil");
    for (const QString &entry : QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QVERIFY(QFileInfo(home + QLatin1Char('/') + entry).isDir()
                        ? QDir(home + QLatin1Char('/') + entry).removeRecursively()
                        : QFile::remove(home + QLatin1Char('/') + entry));
    QVERIFY(QFile::copy(archive(), home + QStringLiteral("/download.tar.gz")));
    run(QStringLiteral(IN_CLEAN_SYSTEM_SCRIPT),
        {m_cleanRoot, QStringLiteral("tar"), QStringLiteral("-xzf"), QStringLiteral("/home/pupil/download.tar.gz"),
         QStringLiteral("-C"), QStringLiteral("/home/pupil")},
        &status);
    QCOMPARE(status, 0);
    QVERIFY(QFile::remove(home + QStringLiteral("/download.tar.gz")));
    m_folder = home + QLatin1Char('/') + m_name;
    m_runFolder = QStringLiteral("/home/pupil/") + m_name;
    // Nothing of Qt is there but what the folder brings.
    QVERIFY(QDir(m_cleanRoot).entryList({QStringLiteral("libQt6*")}).isEmpty());
    QVERIFY(!QFile::exists(m_cleanRoot + QStringLiteral("/usr/lib/x86_64-linux-gnu/libQt6Core.so.6")));
}

void PackageTest::cleanupTestCase()
{
    // The Wine of the test's own ends with it.
    if (!m_winePrefix.isEmpty())
        run(QStringLiteral("wineserver"), {QStringLiteral("-k")});
}

void PackageTest::unpacksIntoOneVersionedFolder()
{
    const QString parent = QFileInfo(m_folder).path();
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{m_name});
}

void PackageTest::holdsWhatItNeeds_data()
{
    QTest::addColumn<QString>("onLinux");
    QTest::addColumn<QString>("onWindows");
    QTest::newRow("player") << "sentplay" << "sentplay.exe";
    QTest::newRow("editor") << "sentedit" << "sentedit.exe";
    QTest::newRow("Qt's paths") << "qt.conf" << "qt.conf";
    QTest::newRow("display") << "plugins/platforms/libqxcb.so" << "platforms/qwindows.dll";
    QTest::newRow("Wayland") << "plugins/platforms/libqwayland-generic.so" << "platforms/qwindows.dll";
    QTest::newRow("Wayland's windows")
            << "plugins/wayland-shell-integration/libxdg-shell.so" << "platforms/qwindows.dll";
    QTest::newRow("Wayland's title bar")
            << "plugins/wayland-decoration-client/libbradient.so" << "platforms/qwindows.dll";
    QTest::newRow("Wayland's title bar drawn")
            << "plugins/wayland-graphics-integration-client/libqt-plugin-wayland-egl.so"
            << "platforms/qwindows.dll";
    QTest::newRow("chalkboard") << "plugins/imageformats/libqjpeg.so" << "imageformats/qjpeg.dll";
    QTest::newRow("composed keys or style")
            << "plugins/platforminputcontexts/libcomposeplatforminputcontextplugin.so"
            << "styles/qwindowsvistastyle.dll";
    QTest::newRow("Qt") << "lib/libQt6Widgets.so.6" << "Qt6Widgets.dll";
    QTest::newRow("X11's Qt or C++ runtime") << "lib/libQt6XcbQpa.so.6" << "libstdc++-6.dll";
    QTest::newRow("Qt's Ukrainian texts") << "translations/qtbase_uk.qm" << "translations/qtbase_uk.qm";
    QTest::newRow("card font") << "fonts/URWBookman-Demi.otf" << "fonts/URWBookman-Demi.otf";
    QTest::newRow("Qt's licence") << "licenses/qt6-base.txt" << "licenses/libqt6core6.txt";
    QTest::newRow("Wayland's licence") << "licenses/qt6-wayland.txt" << "licenses/libqt6core6.txt";
    QTest::newRow("fonts' licence") << "licenses/fonts-urw-base35.txt" << "licenses/fonts-urw-base35.txt";
    QTest::newRow("our licence") << "licenses/sentences.txt" << "licenses/sentences.txt";
    QTest::newRow("our source") << "source/sentences-" PROJECT_VERSION "-source.tar.gz"
                                << "source/sentences-" PROJECT_VERSION "-source.tar.gz";
    QTest::newRow("teacher's README") << "README.txt" << "README.txt";
    QTest::newRow("menu") << "sentences-menu" << "README.txt";
    QTest::newRow("icon") << "icons/sentences.png" << "README.txt";
}

void PackageTest::holdsWhatItNeeds()
{
    QFETCH(QString, onLinux);
    QFETCH(QString, onWindows);
    const QFileInfo file(m_folder + QLatin1Char('/') + (isWindows() ? onWindows : onLinux));
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));

    // The sample test, under its Cyrillic name, byte for byte.
    QFile test(m_folder + QStringLiteral("/Тест.txt"));
    QVERIFY(test.open(QIODevice::ReadOnly));
    QFile sample(QStringLiteral(SAMPLE_TEST_PATH));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QCOMPARE(test.readAll(), sample.readAll());
}

void PackageTest::zipNamesTheTestInUtf8()
{
    if (!isWindows())
        QSKIP("a tar file has no name flags");
    QFile zip(archive());
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const QByteArray bytes = zip.readAll();
    const QByteArray name = (m_name + QStringLiteral("/Тест.txt")).toUtf8();
    // The local header stands 30 bytes before its name; bit 11 of its flags means UTF-8.
    int headers = 0;
    for (qsizetype at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
        if (at < 30 || bytes.mid(at - 30, 4) != QByteArray("PK\x03\x04", 4))
            continue;
        ++headers;
        const auto flags = quint16(quint8(bytes[at - 30 + 6]) | quint8(bytes[at - 30 + 7]) << 8);
        QVERIFY(flags & 0x800);
    }
    QCOMPARE(headers, 1);
}

void PackageTest::binariesAreStrippedAndSelfContained()
{
    QStringList binaries;
    QDirIterator it(m_folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(m_folder.size() + 1);
        if (isWindows() ? (path.endsWith(QLatin1String(".exe")) || path.endsWith(QLatin1String(".dll")))
                        : (relative.startsWith(QLatin1String("lib/")) || relative.startsWith(QLatin1String("plugins/"))
                           || relative == QLatin1String("sentplay") || relative == QLatin1String("sentedit")))
            binaries << path;
    }
    QVERIFY(binaries.size() >= (isWindows() ? 11 : 20));
    for (const QString &binary : binaries) {
        if (isWindows()) {
            const QString sections = run(QStringLiteral("x86_64-w64-mingw32-objdump"), {QStringLiteral("-h"), binary});
            QVERIFY2(sections.contains(QLatin1String(".text")), qPrintable(binary));
            QVERIFY2(!sections.contains(QLatin1String(".debug_")), qPrintable(binary));
            continue;
        }
        const QString sections = run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), binary});
        QVERIFY2(sections.contains(QLatin1String(".text")), qPrintable(binary));
        QVERIFY2(!sections.contains(QLatin1String(".debug_info")), qPrintable(binary));
        QVERIFY2(!sections.contains(QLatin1String(" .symtab ")), qPrintable(binary));
        const QString dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), binary});
        QVERIFY2(dynamic.contains(QLatin1String("$ORIGIN")), qPrintable(binary));
    }
    // What every desktop has stays the desktop's.
    for (const QString &systemLibrary : {QStringLiteral("libc.so.6"), QStringLiteral("libstdc++.so.6"),
                                         QStringLiteral("libX11.so.6"), QStringLiteral("libxcb.so.1"),
                                         QStringLiteral("libfontconfig.so.1"), QStringLiteral("libglib-2.0.so.0")})
        QVERIFY2(!QFile::exists(m_folder + QStringLiteral("/lib/") + systemLibrary), qPrintable(systemLibrary));
    // The code page is a table of the programs' own: nothing of ICU comes along.
    QCOMPARE(QDir(m_folder + QStringLiteral("/lib")).entryList({QStringLiteral("libicu*")}), QStringList());
}

void PackageTest::editorSavesWhatIsTyped()
{
    QProcess editor;
    start(editor, QStringLiteral("sentedit"));
    if (m_wayland) {
        // Every box, a line break in the first, through the accessibility bus, as a switch
        // user's tool fills them; then its save button pressed there too.
        m_typed.clear();
        for (int row = 1; row <= 12; ++row)
            m_typed << QStringLiteral("Речення %1 почато,").arg(row)
                    << QStringLiteral("а його кінець — м’який %1.").arg(row);
        m_typed[0] = QStringLiteral("Ґава сіла\r\nна тин,");
        QProcess fill;
        fill.start(QStringLiteral(FILL_EDITOR_SCRIPT), {});
        QVERIFY(fill.waitForStarted());
        for (const QString &text : std::as_const(m_typed))
            fill.write(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).toUtf8() + '\n');
        fill.closeWriteChannel();
        QVERIFY(fill.waitForFinished(2 * WindowWait));
        QVERIFY2(fill.exitCode() == 0, fill.readAllStandardError().constData());
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(m_folder + QStringLiteral("/Тест.txt")), testFileBytes(m_typed), WindowWait);
        waylandScreenshot(m_shots + QStringLiteral("-editor-saved.png"));
        QCOMPARE(editor.state(), QProcess::Running);
        editor.terminate();
        QVERIFY(editor.waitForFinished());
        return;
    }
    const QString window = findWindow(QStringLiteral("^Диктант тест $"));
    QVERIFY2(!window.isEmpty(), editor.readAllStandardError().constData());
    QCOMPARE(windowName(window), QStringLiteral("Диктант тест "));
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);
    QVERIFY(workArea().contains(clientArea(window)));

    m_typed = typeTestIntoEditor(window);
    screenshot(m_shots + QStringLiteral("-editor.png"));
    clickEditorButton(window);
    // The typed test leaves rows empty: the editor asks first.
    QVERIFY(answerEditorQuestion(window, true));
    const QByteArray expected = testFileBytes(m_typed);
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(m_folder + QStringLiteral("/Тест.txt")), expected, WindowWait);
    editor.terminate();
    QVERIFY(editor.waitForFinished());
}

void PackageTest::binariesNeedNoNewerSystemThanDebian11()
{
    if (isWindows())
        QSKIP("Windows keeps its runtime's versions in no symbol");
    // The newest C library and C++ runtime the folder's programs and libraries may ask for:
    // those of Debian 11 (glibc 2.31, GCC 10), on which the folder is built. Each step up shuts
    // out the schools' computers of an older system, so a change that needs one raises these
    // knowingly.
    const QMap<QString, QVersionNumber> ceilings = {
        {QStringLiteral("GLIBC"), QVersionNumber(2, 31)},
        {QStringLiteral("GLIBCXX"), QVersionNumber(3, 4, 28)},
        {QStringLiteral("CXXABI"), QVersionNumber(1, 3, 12)},
    };
    QMap<QString, QVersionNumber> highest;
    QMap<QString, QString> neededBy;
    QDirIterator it(m_folder, QDir::Files, QDirIterator::Subdirectories);
    int binaries = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!fileBytes(path).startsWith("\x7f" "ELF"))
            continue;
        ++binaries;
        // The versions a binary needs of the libraries it links, as the loader checks them.
        const QString needs = run(QStringLiteral("readelf"), {QStringLiteral("-V"), QStringLiteral("-W"), path});
        static const QRegularExpression need(QStringLiteral("Name: (GLIBC|GLIBCXX|CXXABI)_([0-9.]+)"));
        for (auto match = need.globalMatch(needs); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QVersionNumber version = QVersionNumber::fromString(found.captured(2));
            if (version > highest.value(found.captured(1))) {
                highest[found.captured(1)] = version;
                neededBy[found.captured(1)] = path.mid(m_folder.size() + 1);
            }
        }
    }
    QVERIFY(binaries >= 20);
    for (auto ceiling = ceilings.begin(); ceiling != ceilings.end(); ++ceiling) {
        const QString family = ceiling.key();
        qInfo().noquote() << family << "at most" << highest.value(family).toString() << "by"
                          << neededBy.value(family) << "(ceiling" << ceiling.value().toString() + ")";
        QVERIFY2(!highest.value(family).isNull(), qPrintable(family));
        QVERIFY2(highest.value(family) <= ceiling.value(),
                 qPrintable(QStringLiteral("%1 needs %2_%3, above the ceiling %4")
                                    .arg(neededBy.value(family), family, highest.value(family).toString(),
                                         ceiling.value().toString())));
    }
}

void PackageTest::menuEntriesNameTheFolder()
{
    if (isWindows())
        QSKIP("a Windows folder needs no menu script");
    int status = 0;
    run(QStringLiteral(IN_CLEAN_SYSTEM_SCRIPT), {m_cleanRoot, m_runFolder + QStringLiteral("/sentences-menu")}, &status);
    QCOMPARE(status, 0);
    const QString entry = QString::fromUtf8(
            fileBytes(m_cleanRoot + QStringLiteral("/home/pupil/.local/share/applications/sentplay.desktop")));
    QVERIFY2(entry.contains(QStringLiteral("Exec=\"") + m_runFolder + QStringLiteral("/sentplay\"")), qPrintable(entry));
    QVERIFY2(entry.contains(QStringLiteral("Icon=") + m_runFolder + QStringLiteral("/icons/sentences.png")),
             qPrintable(entry));
}

void PackageTest::menuEntriesStartTheProgramsFromAnyFolder()
{
    if (isWindows())
        QSKIP("a Windows folder needs no menu script");
    if (m_wayland)
        QSKIP("the X11 run starts the programs from their entries");
    // A class's folder as a teacher may name it, and every character an entry's Exec line
    // reserves. This machine's GLib starts the entries, as most menus do, the folder's programs
    // running here from the clean system's disk.
    const QString home = QFileInfo(m_folder).path();
    const QString odd = home + QStringLiteral("/Клас 5-А 100% \"нові\" it's $HOME `x` \\ ;&|<>*?#()~=[]{}");
    const QString moved = odd + QStringLiteral(" (перенесено)");
    QVERIFY(QDir().rename(m_folder, odd));
    // The other tests find the folder where it was, whatever fails here.
    const auto putBack = qScopeGuard([&] {
        for (const QString &place : {odd, moved})
            if (!QFileInfo::exists(m_folder))
                QDir().rename(place, m_folder);
    });
    QTemporaryDir menu;
    int status = 0;
    // What the programs see of the test's own Qt settings is not the entries' business.
    const auto launch = [](const QString &entry) {
        QProcess gio;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : environment.keys())
            if (name.startsWith(QLatin1String("QT_")))
                environment.remove(name);
        gio.setProcessEnvironment(environment);
        gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
        return gio.waitForFinished(WindowWait) && gio.exitStatus() == QProcess::NormalExit && gio.exitCode() == 0;
    };
    // Each program started by its entry, in its folder; then ended.
    const auto startsFrom = [&](const QString &folder) {
        for (const auto &[program, title] : {std::pair{QStringLiteral("sentplay"), QStringLiteral("^Старт$")},
                                             std::pair{QStringLiteral("sentedit"), QStringLiteral("^Диктант тест $")}}) {
            const QString entry = menu.filePath(program + QStringLiteral(".desktop"));
            const QString text = QString::fromUtf8(fileBytes(entry));
            const QString validated = run(QStringLiteral("desktop-file-validate"), {entry}, &status);
            if (status != 0 || !validated.trimmed().isEmpty()) {
                qWarning().noquote() << entry << validated << text;
                return false;
            }
            // A menu leaves an entry out once this is gone.
            if (!text.contains(QStringLiteral("\nTryExec=") + QString(folder + QLatin1Char('/') + program)
                                       .replace(QLatin1Char('\\'), QStringLiteral("\\\\")) + QLatin1Char('\n'))) {
                qWarning().noquote() << "no TryExec naming" << folder << text;
                return false;
            }
            if (!launch(entry)) {
                qWarning().noquote() << "gio launch failed:" << text;
                return false;
            }
            const QString window = findWindow(title);
            const qint64 pid = tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}).trimmed().toLongLong();
            const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
            const QString cwd = QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(pid));
            if (pid > 0)
                ::kill(pid_t(pid), SIGTERM);
            if (window.isEmpty() || exe != folder + QLatin1Char('/') + program || cwd != folder) {
                qWarning().noquote() << program << "window" << window << "program" << exe << "in" << cwd;
                return false;
            }
            // Gone, or left unreaped by whoever took it over from gio.
            if (!QTest::qWaitFor([pid] { return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)).isEmpty(); },
                                 WindowWait)) {
                qWarning().noquote() << program << "did not end";
                return false;
            }
        }
        return true;
    };
    run(odd + QStringLiteral("/sentences-menu"), {menu.path()}, &status);
    QCOMPARE(status, 0);
    QVERIFY(startsFrom(odd));

    // The folder moved: its entries no longer load, so no menu shows them; the script run again
    // from the new place mends them.
    QVERIFY(QDir().rename(odd, moved));
    for (const QString &program : {QStringLiteral("sentplay"), QStringLiteral("sentedit")})
        QVERIFY2(!launch(menu.filePath(program + QStringLiteral(".desktop"))), qPrintable(program));
    run(moved + QStringLiteral("/sentences-menu"), {menu.path()}, &status);
    QCOMPARE(status, 0);
    QVERIFY(startsFrom(moved));
    QVERIFY(QDir().rename(moved, m_folder));
}

void PackageTest::playerDeals(const QString &screenshotName)
{
    if (m_wayland) {
        playerDealsOnWayland(screenshotName);
        return;
    }
    QProcess player;
    start(player, QStringLiteral("sentplay"));
    const QString window = findWindow(QStringLiteral("^Старт$"));
    QVERIFY2(!window.isEmpty(), player.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);
    QVERIFY(workArea().contains(clientArea(window)));
    // The beginning cards' column: the test's blue appears there once the cards are dealt.
    const QRect column = playerRect(window, 900, 0, 7000, 7300);
    QImage shown;
    QVERIFY(QTest::qWaitFor(
            [&] {
                shown = screenshot(screenshotName);
                return bluePixels(shown, column) > 200;
            },
            WindowWait));
    // Whatever is red, the tick above all, the design's lowest and rightmost control but for the
    // boxes it stands on, lies whole on the screen and inside the window.
    const QRect client = clientArea(window);
    QRect tick;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 70 && c.blue() < 70)
                tick |= QRect(x, y, 1, 1);
        }
    QVERIFY2(tick.width() > client.width() / 10 && client.adjusted(0, 0, 0, -2).contains(tick),
             qPrintable(QStringLiteral("tick (%1, %2, %3 x %4)")
                                .arg(tick.x()).arg(tick.y()).arg(tick.width()).arg(tick.height())));
    QCOMPARE(player.state(), QProcess::Running);
    player.terminate();
    QVERIFY(player.waitForFinished());
}

void PackageTest::playerOpensAndDealsTheSample()
{
    playerDeals(m_shots + QStringLiteral("-player.png"));
}

namespace {

// The cards' and the score's colours on the screen, with the edges that blend into the grey or
// into the chalkboard's green.
bool beginningInk(const QColor &c)
{
    // Not the lines above and below the rows, whose blue has much green in it.
    return c.blue() - std::max(c.red(), c.green()) > 80 && std::abs(c.red() - c.green()) < 30;
}

bool endingInk(const QColor &c)
{
    return std::min(c.red(), c.blue()) - c.green() > 50 && std::abs(c.red() - c.blue()) < 40;
}

bool sentenceInk(const QColor &c)
{
    return c.green() - std::max(c.red(), c.blue()) > 60;
}

// Where the score lines' own colours stand out from the chalkboard.
bool brightGreen(const QColor &c)
{
    return c.green() > 180 && c.red() < 120 && c.blue() < 120;
}

bool brightRed(const QColor &c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

bool brightMagenta(const QColor &c)
{
    return c.red() > 180 && c.blue() > 180 && c.green() < 100;
}

QString describeLines(const QList<QRect> &lines, const QStringList &readings)
{
    QStringList described;
    for (qsizetype i = 0; i < lines.size(); ++i)
        described << QStringLiteral("(%1, %2) «%3»").arg(lines[i].x()).arg(lines[i].y()).arg(readings.value(i));
    return described.join(QStringLiteral("; "));
}

} // namespace

QImage PackageTest::waylandScreenshot(const QString &name) const
{
    // weston-screenshooter names its picture after the time, in the folder it runs in.
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(WindowWait) || shooter.exitCode() != 0) {
        qWarning().noquote() << "weston-screenshooter:" << shooter.readAllStandardError();
        return {};
    }
    const QStringList taken = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    if (taken.size() != 1)
        return {};
    const QString path = screenshotPath(name);
    QFile::remove(path);
    QFile::rename(folder.filePath(taken.first()), path);
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void PackageTest::playerDealsOnWayland(const QString &screenshotName)
{
    QProcess player;
    start(player, QStringLiteral("sentplay"));
    // Twelve lines of the beginnings' blue and twelve of the endings' violet, side by side.
    QImage shown;
    QList<QRect> beginnings, endings;
    const bool dealt = QTest::qWaitFor(
            [&] {
                shown = waylandScreenshot(screenshotName);
                beginnings = inkLines(shown, shown.rect(), beginningInk, 12);
                endings = inkLines(shown, shown.rect(), endingInk, 12);
                return beginnings.size() == 12 && endings.size() == 12;
            },
            WindowWait);
    QVERIFY2(dealt, qPrintable(QStringLiteral("%1 blue lines, %2 violet ones; %3")
                                       .arg(beginnings.size()).arg(endings.size())
                                       .arg(QString::fromUtf8(player.readAllStandardError()))));
    QRect cards;
    for (const QRect &line : beginnings + endings)
        cards |= line;
    QVERIFY(beginnings.first().right() < endings.first().left());

    // Above the cards, Qt's own title bar, as weston draws none: a band of one light colour
    // across the window, which is maximised, with the title in its middle and the close button
    // at its right end, both in a darker grey.
    // Upwards from the cards, left of the board, where nothing but the bar is drawn: first the
    // window's own grey, then the bar.
    const int x = shown.width() / 8;
    int bottom = cards.top();
    while (bottom > 0 && shown.pixelColor(x, bottom - 1) == shown.pixelColor(x, cards.top()))
        --bottom;
    --bottom;
    const QColor bar = shown.pixelColor(x, std::max(bottom, 0));
    int top = bottom;
    while (top > 0 && shown.pixelColor(x, top - 1) == bar)
        --top;
    const QRect band(0, top, shown.width(), bottom - top + 1);
    QVERIFY2(band.height() >= 16 && band.height() <= 80 && bar.lightness() > 200,
             qPrintable(QStringLiteral("a band %1 pixels high at %2 in %3")
                                .arg(band.height()).arg(top).arg(bar.name())));
    const auto glyph = [&bar](const QColor &c) { return c.lightness() < bar.lightness() - 30; };
    const QRect title(band.width() / 3, band.top(), band.width() / 3, band.height());
    const QRect close(band.right() - band.height() * 2, band.top(), band.height() * 2, band.height());
    const QRect between(band.width() * 2 / 3 + 10, band.top(), close.left() - band.width() * 2 / 3 - 110, band.height());
    QVERIFY2(pixelsLike(shown, title, glyph) > 20, "no title in the bar");
    QVERIFY2(pixelsLike(shown, close, glyph) > 20, "no close button in the bar");
    QCOMPARE(pixelsLike(shown, between, glyph), 0);
    const QString read = readLine(shown, inkLines(shown, title, glyph, 1).value(0).adjusted(-4, -4, 4, 4), glyph);
    QVERIFY2(readingDistance(read, QStringLiteral("Старт")) == 0, qPrintable(read));

    QCOMPARE(player.state(), QProcess::Running);
    player.terminate();
    QVERIFY(player.waitForFinished());
}

void PackageTest::playerPlaysTheSampleByPointer()
{
    if (m_wayland)
        QSKIP("no tool moves the pointer on Wayland; the X11 run plays the game");
    // The sample's twelve pairs, and the cards as the player captions them.
    const QStringList entries = readTestFileAt(QStringLiteral(SAMPLE_TEST_PATH));
    QCOMPARE(entries.size(), 24);
    QStringList beginnings, endings, sentences;
    for (int k = 0; k < 12; ++k) {
        beginnings << entries[2 * k] + QStringLiteral(" - ");
        endings << entries[2 * k + 1];
        sentences << beginnings.last() + endings.last();
    }

    QProcess player;
    start(player, QStringLiteral("sentplay"));
    const QString window = findWindow(QStringLiteral("^Старт$"));
    QVERIFY2(!window.isEmpty(), player.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);
    const QRect client = clientArea(window);
    const QRect work = workArea();
    QVERIFY(work.contains(client));

    // The cards lie in two columns above the chalkboard; their text is read off the screen, as
    // no accessibility tree tells a test under Wine where each card is.
    // A long ending, and a sentence joined there, may reach past the design into the margin.
    const QRect beginningColumn = playerRect(window, 900, 0, 7000, 7300);
    QRect endingColumn = playerRect(window, 7900, 0, 14925 - 7900, 7300);
    endingColumn.setRight(client.right());
    QImage dealt;
    QList<QRect> left, right;
    QVERIFY(QTest::qWaitFor(
            [&] {
                dealt = screenshot(m_shots + QStringLiteral("-game-dealt.png"));
                left = inkLines(dealt, beginningColumn, beginningInk, 12);
                right = inkLines(dealt, endingColumn, endingInk, 12);
                return left.size() == 12 && right.size() == 12;
            },
            WindowWait));
    // Once more, so that nothing was still being drawn.
    QTest::qWait(300);
    dealt = screenshot(m_shots + QStringLiteral("-game-dealt.png"));
    left = inkLines(dealt, beginningColumn, beginningInk, 12);
    right = inkLines(dealt, endingColumn, endingInk, 12);
    QCOMPARE(left.size(), 12);
    QCOMPARE(right.size(), 12);
    QStringList leftRead, rightRead;
    for (const QRect &line : left)
        leftRead << readLine(dealt, line.adjusted(-4, -4, 4, 4), beginningInk);
    for (const QRect &line : right)
        rightRead << readLine(dealt, line.adjusted(-4, -4, 4, 4), endingInk);
    const QList<int> leftText = matchReadings(leftRead, beginnings);
    const QList<int> rightText = matchReadings(rightRead, endings);
    QVERIFY2(!leftText.contains(-1), qPrintable(describeLines(left, leftRead)));
    QVERIFY2(!rightText.contains(-1), qPrintable(describeLines(right, rightRead)));
    for (const QRect &line : left + right)
        QVERIFY2(client.contains(line) && work.contains(line), qPrintable(describeLines(left + right, leftRead + rightRead)));

    // Both columns deal onto the same twelve rows, so the rows' pitch is fitted to all 24 lines'
    // middles, each line's letters rising and falling a little about its row's.
    double sumI = 0, sumY = 0, sumII = 0, sumIY = 0;
    for (int i = 0; i < 12; ++i)
        for (const QRect &line : {left[i], right[i]}) {
            const double y = line.top() + line.height() / 2.0;
            sumI += i;
            sumY += y;
            sumII += double(i) * i;
            sumIY += i * y;
        }
    const double pitch = (24 * sumIY - sumI * sumY) / (24 * sumII - sumI * sumI);
    QVERIFY2(pitch > left[0].height(), qPrintable(QString::number(pitch)));

    // Each beginning, taken by its middle, dropped with its corner on its ending's corner.
    for (int k = 0; k < 12; ++k) {
        const int from = int(leftText.indexOf(k));
        const int to = int(rightText.indexOf(k));
        const QPoint grab = left[from].center();
        const QPoint shift(right[to].left() - left[from].left(), qRound(pitch * (to - from)));
        dragOnScreen(grab, grab + shift);
        QTest::qWait(200);
    }

    // Twelve green sentences where the endings stood, none of the cards left, and the score.
    QImage joined;
    QList<QRect> joinedLines;
    qsizetype cardsLeft = 0;
    const bool allJoined = QTest::qWaitFor(
            [&] {
                joined = screenshot(m_shots + QStringLiteral("-game-joined.png"));
                joinedLines = inkLines(joined, beginningColumn | endingColumn, sentenceInk, 12);
                cardsLeft = inkLines(joined, beginningColumn | endingColumn, beginningInk, 12).size()
                        + inkLines(joined, beginningColumn | endingColumn, endingInk, 12).size();
                return joinedLines.size() == 12 && cardsLeft == 0;
            },
            WindowWait);
    QVERIFY2(allJoined, qPrintable(QStringLiteral("%1 green lines, %2 lines of cards left")
                                           .arg(joinedLines.size()).arg(cardsLeft)));
    QStringList sentencesRead;
    for (const QRect &line : joinedLines)
        sentencesRead << readLine(joined, line.adjusted(-4, -4, 4, 4), sentenceInk);
    QVERIFY2(!matchReadings(sentencesRead, sentences).contains(-1), qPrintable(describeLines(joinedLines, sentencesRead)));
    for (const QRect &line : joinedLines)
        QVERIFY2(client.contains(line) && work.contains(line), qPrintable(describeLines(joinedLines, sentencesRead)));

    // The score lines, each in its colour on the chalkboard: twelve joins, no wrong attempt (the
    // line shows no count until one is made), the mark 11.
    const std::array<std::pair<Ink, QString>, 3> score = {
        std::pair{Ink(brightGreen), QStringLiteral("Так 12")},
        std::pair{Ink(brightRed), QStringLiteral("Ні")},
        std::pair{Ink(brightMagenta), QStringLiteral("Оцінка 11")},
    };
    for (int i = 0; i < 3; ++i) {
        const QRect area = playerRect(window, 250, 7700 + 600 * i, 2900, 550);
        const QList<QRect> lines = inkLines(joined, area, score[i].first, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(client.contains(lines[0]) && work.contains(lines[0]));
        const QString read = readLine(joined, lines[0].adjusted(-4, -4, 4, 4), score[i].first);
        QVERIFY2(readingDistance(read, score[i].second) == 0, qPrintable(read));
    }
    QCOMPARE(player.state(), QProcess::Running);
    player.terminate();
    QVERIFY(player.waitForFinished());
}

void PackageTest::playerDealsTheSavedTest()
{
    playerDeals(m_shots + QStringLiteral("-player-saved.png"));
}

void PackageTest::playerWithoutTestReportsAndExits()
{
    if (m_wayland)
        QSKIP("no key reaches the message box on Wayland; the X11 run answers it");
    const QString test = m_folder + QStringLiteral("/Тест.txt");
    const QString away = m_folder + QStringLiteral("/away.txt");
    QVERIFY(QFile::rename(test, away));
    QProcess player;
    start(player, QStringLiteral("sentplay"));
    const QString box = findWindow(QStringLiteral("^Старт$"));
    const bool found = !box.isEmpty();
    if (found) {
        QTest::qWait(500);
        screenshot(m_shots + QStringLiteral("-player-no-test.png"));
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), box,
                                         QStringLiteral("key"), QStringLiteral("Return")});
    }
    const bool ended = QTest::qWaitFor([&player] { return player.state() == QProcess::NotRunning; }, WindowWait);
    if (!ended)
        player.kill();
    QVERIFY(QFile::rename(away, test));
    QVERIFY(found);
    QVERIFY(ended);
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QVERIFY(player.exitCode() != 0);
    const QString error = QString::fromUtf8(player.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("файл тесту не знайдено")) && error.contains(QStringLiteral("Тест.txt")), qPrintable(error));
}

void PackageTest::editorShowsTheDesignsColours()
{
    if (m_wayland)
        QSKIP("no tool types on Wayland; the X11 run reads the editor's colours as it is typed into");
    QProcess editor;
    start(editor, QStringLiteral("sentedit"));
    const QString window = findWindow(QStringLiteral("^Диктант тест $"));
    QVERIFY2(!window.isEmpty(), editor.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximised(window), WindowWait);
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

    // The save button shows the design's grey, not the system's own button face: with the
    // keyboard's frame around it at the start, without it once the focus has moved on, and with
    // its caption greyed out once it is spent. Inside the face stays clear of edge and frame.
    // Edge and frame grow with the board: 37 pixels is the button's height at the design's size.
    const QRect button = editorRect(window, 2040, 8880, 5655, 555);
    const qreal magnified = std::max(1.0, button.height() / 37.0);
    const int inset = qCeil(6 * magnified);
    const int band = qCeil(4 * magnified);
    const QRect face = button.adjusted(inset, inset, -inset, -inset);
    const QColor grey(128, 128, 128);
    constexpr int Tolerance = 8;
    const auto framePixels = [&button, band](const QImage &image) {
        int count = 0;
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x) {
                const bool edge = x < button.left() + band || x > button.right() - band
                        || y < button.top() + band || y > button.bottom() - band;
                const QColor colour = image.pixelColor(x, y);
                count += edge && colour.red() > 200 && colour.green() > 200 && colour.blue() < 80;
            }
        return count;
    };
    const auto describe = [](const ControlFace &look) {
        return QStringLiteral("face %1, %2 dark, %3 light")
                .arg(look.face.name()).arg(look.darker).arg(look.lighter).toLocal8Bit();
    };
    QImage shown;
    QVERIFY(QTest::qWaitFor([&] {
        shown = screenshot(m_shots + QStringLiteral("-editor-start.png"));
        return framePixels(shown) > button.width() + button.height();
    }, WindowWait));
    ControlFace look = readControlFace(shown, face);
    QVERIFY2(closeTo(look.face, grey, Tolerance) && look.darker > 300 && look.lighter < 20,
             describe(look).constData());
    // The button and the sponge, the design's lowest controls, whole on the screen; the sponge's
    // yellow where the design puts it.
    const QRect work = workArea();
    const QRect sponge = editorRect(window, 11640, 8520, 1575, 1335);
    QVERIFY(work.contains(button) && work.contains(sponge));
    const int yellow = pixelsLike(shown, sponge, [](const QColor &c) {
        return c.red() > 200 && c.green() > 150 && c.blue() < 90;
    });
    QVERIFY2(yellow > sponge.width() * sponge.height() / 5, qPrintable(QString::number(yellow)));

    const QStringList typed = typeTestIntoEditor(window);
    shown = screenshot(m_shots + QStringLiteral("-editor-typed.png"));
    QCOMPARE(framePixels(shown), 0);
    look = readControlFace(shown, face);
    QVERIFY2(closeTo(look.face, grey, Tolerance) && look.darker > 300 && look.lighter < 20,
             describe(look).constData());
    // The boxes keep their dark green, with what was typed in white.
    for (int n = 1; n <= 24; ++n) {
        const int row = (n - 1) / 2;
        const QRect box = n % 2 ? editorRect(window, 600, 960 + 600 * row, 7400, 550)
                                : editorRect(window, 8040, 960 + 600 * row, 6800, 550);
        QVERIFY(work.contains(box));
        const int boxInset = qCeil(5 * magnified);
        const ControlFace boxLook = readControlFace(shown, box.adjusted(boxInset, boxInset, -boxInset, -boxInset));
        const QByteArray which = QByteArray::number(n) + ": " + describe(boxLook);
        QVERIFY2(closeTo(boxLook.face, QColor(0, 64, 0), Tolerance), which.constData());
        QVERIFY2(typed[n - 1].isEmpty() ? boxLook.lighter == 0 : boxLook.lighter > 100, which.constData());
    }

    clickEditorButton(window);
    QVERIFY(answerEditorQuestion(window, true));
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(m_folder + QStringLiteral("/Тест.txt")), testFileBytes(typed), WindowWait);
    QVERIFY(QTest::qWaitFor([&] {
        look = readControlFace(screenshot(m_shots + QStringLiteral("-editor-saved.png")), face);
        return look.lighter > 300 && look.darker < 20;
    }, WindowWait));
    QVERIFY2(closeTo(look.face, grey, Tolerance), describe(look).constData());
    editor.terminate();
    QVERIFY(editor.waitForFinished());
}

void PackageTest::wineOffersNoFontsOfThisMachine()
{
    if (!isWindows())
        QSKIP("the clean Debian has only the fonts every desktop has");
    // Wine records every font of this machine that it offers the programs under one key, so
    // the programs above, and their screenshots, had no fonts but their folder's and Wine's own.
    int status = 0;
    const QString keys = run(QStringLiteral(WINE_SCRIPT),
                             {QStringLiteral("reg"), QStringLiteral("query"),
                              QStringLiteral("HKCU\\Software\\Wine\\Fonts"), QStringLiteral("/s")},
                             &status);
    QCOMPARE(status, 0);
    const qsizetype key = keys.indexOf(QLatin1String("\\Fonts\\External Fonts"));
    QVERIFY2(key >= 0, qPrintable(keys));
    const QString external = keys.mid(key).section(QLatin1String("\r\n\r\n"), 0, 0);
    QVERIFY2(!external.contains(QLatin1String("REG_")), qPrintable(external));
}

QList<PeResource> PackageTest::exeResources(const QString &exe) const
{
    QString error;
    const QList<PeResource> resources = readPeResources(fileBytes(m_folder + QLatin1Char('/') + exe), &error);
    if (resources.isEmpty())
        qWarning().noquote() << exe << ":" << error;
    return resources;
}

void PackageTest::exesCarryTheirManifest_data()
{
    QTest::addColumn<QString>("exe");
    QTest::newRow("player") << "sentplay.exe";
    QTest::newRow("editor") << "sentedit.exe";
}

void PackageTest::exesCarryTheirManifest()
{
    if (!isWindows())
        QSKIP("only a Windows program has a manifest");
    QFETCH(QString, exe);
    // Windows reads the manifest of a program from its resource 1 of type RT_MANIFEST (24).
    QByteArray manifest;
    for (const PeResource &resource : exeResources(exe))
        if (resource.type == 24 && resource.name == QLatin1String("1"))
            manifest = resource.data;
    QVERIFY(!manifest.isEmpty());

    // Windows heeds each setting only in its place in the tree.
    QString level, commonControls;
    QStringList supportedOs, dpiSettings, path;
    QXmlStreamReader xml(manifest);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            path.removeLast();
        if (token != QXmlStreamReader::StartElement)
            continue;
        path << xml.name().toString();
        const QString where = path.join(QLatin1Char('/'));
        const QXmlStreamAttributes attributes = xml.attributes();
        if (where == QLatin1String("assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel"))
            level = attributes.value(QLatin1String("level")).toString();
        else if (where == QLatin1String("assembly/compatibility/application/supportedOS"))
            supportedOs << attributes.value(QLatin1String("Id")).toString();
        else if (where == QLatin1String("assembly/dependency/dependentAssembly/assemblyIdentity")
                 && attributes.value(QLatin1String("name")) == QLatin1String("Microsoft.Windows.Common-Controls"))
            commonControls = attributes.value(QLatin1String("version")).toString() + QLatin1Char(' ')
                    + attributes.value(QLatin1String("publicKeyToken")).toString();
        else if (xml.name().startsWith(QLatin1String("dpiAware")))
            dpiSettings << where;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // No elevation prompt, and the program's own rights where it writes the test.
    QCOMPARE(level, QStringLiteral("asInvoker"));
    // Windows 10 and 11.
    QCOMPARE(supportedOs, QStringList{QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")});
    QCOMPARE(commonControls, QStringLiteral("6.0.0.0 6595b64144ccf1df"));
    // Qt chooses the DPI awareness at start-up and warns when a manifest has chosen first.
    QCOMPARE(dpiSettings, QStringList());
}

void PackageTest::exesCarryTheirVersion_data()
{
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("description");
    QTest::newRow("player") << "sentplay.exe" << "Речення — гра для учнів";
    QTest::newRow("editor") << "sentedit.exe" << "Речення — редактор тесту для вчителя";
}

void PackageTest::exesCarryTheirVersion()
{
    if (!isWindows())
        QSKIP("only a Windows program has a version resource");
    QFETCH(QString, exe);
    QFETCH(QString, description);
    QList<PeResource> versions;
    for (const PeResource &resource : exeResources(exe))
        if (resource.type == 16)
            versions << resource;
    QCOMPARE(versions.size(), 1);
    QCOMPARE(versions.first().language, quint16(0x0422));
    const PeVersion version = readPeVersion(versions.first().data);
    QVERIFY(version.valid);

    // The numbers Explorer compares, from the project's version with 0 for the parts it lacks.
    QStringList parts = QStringLiteral(PROJECT_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(QString::number(version.fileVersion[i]), parts[i]);
        QCOMPARE(QString::number(version.productVersion[i]), parts[i]);
    }
    // Ukrainian, in UTF-16: the one table, and what Explorer looks it up by.
    const QString table = QStringLiteral("042204B0");
    QCOMPARE(version.strings.keys(), QStringList{table});
    QCOMPARE(version.translations, (QList<QPair<quint16, quint16>>{{0x0422, 1200}}));
    const QMap<QString, QString> strings = version.strings.value(table);
    QCOMPARE(strings.value(QStringLiteral("ProductName")), QStringLiteral("Речення"));
    QCOMPARE(strings.value(QStringLiteral("FileDescription")), description);
    QCOMPARE(strings.value(QStringLiteral("FileVersion")), QStringLiteral(PROJECT_VERSION));
    QCOMPARE(strings.value(QStringLiteral("ProductVersion")), QStringLiteral(PROJECT_VERSION));
    QCOMPARE(strings.value(QStringLiteral("OriginalFilename")), exe);
}

void PackageTest::exesCarryTheirOwnIcons()
{
    if (!isWindows())
        QSKIP("a Linux program has no icon inside");
    // Each program's first icon group, the one Explorer shows, picture by picture.
    QMap<QString, QMap<int, QImage>> icons;
    for (const QString &exe : {QStringLiteral("sentplay.exe"), QStringLiteral("sentedit.exe")}) {
        const QList<PeResource> resources = exeResources(exe);
        QByteArray ico;
        for (const PeResource &resource : resources)
            if (resource.type == 14 && ico.isEmpty())
                ico = iconFile(resource.data, resources);
        QVERIFY2(!ico.isEmpty(), qPrintable(exe));
        QBuffer buffer(&ico);
        QImageReader reader(&buffer, "ico");
        QMap<int, QImage> &pictures = icons[exe];
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage picture = reader.read();
            QVERIFY2(!picture.isNull(), qPrintable(exe + QStringLiteral(": ") + reader.errorString()));
            QCOMPARE(picture.width(), picture.height());
            pictures.insert(picture.width(), picture.convertToFormat(QImage::Format_ARGB32));
        }
        QCOMPARE(pictures.keys(), (QList<int>{16, 24, 32, 48, 64, 128, 256}));
    }
    // The programs' own pictures, the same the windows show, and at no size alike.
    QCOMPARE(icons[QStringLiteral("sentplay.exe")].value(32),
             QImage(QStringLiteral(ASSETS_DIR "/icon.png")).convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(icons[QStringLiteral("sentedit.exe")].value(32),
             QImage(QStringLiteral(ASSETS_DIR "/editor-icon.png")).convertToFormat(QImage::Format_ARGB32));
    for (int size : icons[QStringLiteral("sentplay.exe")].keys())
        QVERIFY2(icons[QStringLiteral("sentplay.exe")].value(size) != icons[QStringLiteral("sentedit.exe")].value(size),
                 qPrintable(QString::number(size)));
}

void PackageTest::windowsShowTheirOwnIcons()
{
    if (m_wayland)
        QSKIP("a Wayland window has no icon of its own; the X11 run reads them");
    if (!m_winePrefix.isEmpty())
        QSKIP("at another DPI Windows asks a window for an icon of another size, scaled from the "
              "programs' pictures; the run at 96 dpi compares the pictures themselves");
    // The icon a taskbar or a window list shows for a window, as the X server holds it: the
    // program's picture at 32 pixels among the sizes the window offers.
    QMap<QString, QImage> shown;
    for (const auto &[program, title] : {std::pair{QStringLiteral("sentplay"), QStringLiteral("^Старт$")},
                                         std::pair{QStringLiteral("sentedit"), QStringLiteral("^Диктант тест $")}}) {
        QProcess process;
        start(process, program);
        const QString window = findWindow(title);
        QVERIFY2(!window.isEmpty(), process.readAllStandardError().constData());
        const QString property = tool(QStringLiteral("xprop"),
                                      {QStringLiteral("-id"), window, QStringLiteral("-notype"), QStringLiteral("-f"),
                                       QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")});
        process.terminate();
        QVERIFY(process.waitForFinished());
        // Width, height, then that many ARGB pixels, for each size in turn.
        QList<quint32> values;
        for (const QString &value : property.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            values << value.trimmed().toUInt();
        for (qsizetype at = 0; at + 2 <= values.size();) {
            const int width = int(values[at]), height = int(values[at + 1]);
            QVERIFY(width > 0 && height > 0 && at + 2 + qsizetype(width) * height <= values.size());
            if (width == 32 && height == 32) {
                QImage image(width, height, QImage::Format_ARGB32);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        image.setPixel(x, y, values[at + 2 + y * width + x]);
                shown.insert(program, image);
            }
            at += 2 + qsizetype(width) * height;
        }
        QVERIFY2(shown.contains(program), qPrintable(property.left(200)));
    }
    QCOMPARE(shown.value(QStringLiteral("sentplay")),
             QImage(QStringLiteral(ASSETS_DIR "/icon.png")).convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(shown.value(QStringLiteral("sentedit")),
             QImage(QStringLiteral(ASSETS_DIR "/editor-icon.png")).convertToFormat(QImage::Format_ARGB32));
}

void PackageTest::menuEntriesShowTheirOwnIcons()
{
    if (isWindows())
        QSKIP("a Windows folder needs no menu script");
    int status = 0;
    run(QStringLiteral(IN_CLEAN_SYSTEM_SCRIPT), {m_cleanRoot, m_runFolder + QStringLiteral("/sentences-menu")}, &status);
    QCOMPARE(status, 0);
    for (const auto &[program, picture] : {std::pair{QStringLiteral("sentplay"), QStringLiteral("icon-128.png")},
                                           std::pair{QStringLiteral("sentedit"), QStringLiteral("editor-icon-128.png")}}) {
        const QString entry = QString::fromUtf8(fileBytes(m_cleanRoot + QStringLiteral("/home/pupil/.local/share/applications/")
                                                          + program + QStringLiteral(".desktop")));
        QString icon;
        for (const QString &line : entry.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Icon=")))
                icon = line.mid(5);
        QVERIFY2(icon.startsWith(m_runFolder + QLatin1Char('/')), qPrintable(entry));
        const QByteArray shown = fileBytes(m_cleanRoot + icon);
        QVERIFY2(!shown.isEmpty(), qPrintable(icon));
        QCOMPARE(shown, fileBytes(QStringLiteral(ASSETS_DIR "/") + picture));
    }
}

QTEST_MAIN(PackageTest)
#include "tst_package.moc"

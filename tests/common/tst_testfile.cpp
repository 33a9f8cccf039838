// SPDX-License-Identifier: GPL-3.0-or-later
#include "endlessdevice.h"
#include "roundtripmodel.h"
#include "smallfilesystem.h"
#include "testhelpers.h"
#ifdef Q_OS_LINUX
#include "callhooks.h"
#include "classroom.h"
#include "failingsync.h"
#endif

#include <testfile.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <optional>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#endif

namespace {

// Windows-1251 for the letters these tests use, written out here so that the expected bytes do
// not come from the converter under test.
QByteArray cp1251(const QString &text)
{
    static const QHash<char16_t, char> others = {
        {u'Ґ', '\xA5'}, {u'ґ', '\xB4'}, {u'Є', '\xAA'}, {u'є', '\xBA'}, {u'І', '\xB2'},
        {u'і', '\xB3'}, {u'Ї', '\xAF'}, {u'ї', '\xBF'}, {u'’', '\x92'}, {u'«', '\xAB'},
        {u'»', '\xBB'}, {u'№', '\xB9'},
    };
    QByteArray bytes;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= u'А' && u <= u'я')
            bytes += char(0xC0 + (u - u'А'));
        else if (others.contains(u))
            bytes += others.value(u);
        else
            qFatal("no test byte for U+%04X", unsigned(u));
    }
    return bytes;
}

// A file as the editor writes it: every entry quoted, CR LF after each.
QByteArray quotedFile(const QStringList &entries)
{
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += '"' + cp1251(entry) + "\"\r\n";
    return bytes;
}

QStringList numbered(int from, int count)
{
    QStringList texts;
    for (int n = from; n < from + count; ++n)
        texts << QStringLiteral("запис %1").arg(n);
    return texts;
}

QStringList emptyTest()
{
    return QStringList(TestEntryCount, QString());
}

// A device that does not say how large it is and hands out at most `most` bytes a read, as a
// slow link does: each field then comes in over many reads.
class Trickle : public QIODevice
{
public:
    Trickle(QByteArray bytes, qint64 most) : m_bytes(std::move(bytes)), m_most(most)
    {
        open(ReadOnly | Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min({maxSize, m_most, m_bytes.size() - m_served});
        std::memcpy(data, m_bytes.constData() + m_served, size_t(count));
        m_served += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_most;
    qint64 m_served = 0;
};

enum class Saved { Nothing, File, Folder };

// What stands in a save's way.
enum class Obstacle { FullDisk, RoomForPartOfTheTest, FailingSync, ReadOnlyFile, OpenElsewhere };

// What lies in the test's place for the player.
enum class NoTest { Pipe, LinkToEndlessDevice, HugeFile };

// Who made the link that stands for the test in a classroom's shared folder, where it points,
// and what the teacher then does.
enum class LinkMaker { Pupil, Teacher, Root };
enum class LinkAim { TeachersProfile, NotYetThere, PrivateHistory, KeptTest, ThroughPupilsFolderLink };
enum class TestUse { Save, Play, Mend };

// How a test is shared with the class.
enum class Sharing { Group, Acl, ExtendedAttribute };

// Holds a file open as a program that shares it with nobody does (Word, Excel) on Windows.
class HeldOpen
{
public:
    explicit HeldOpen(const QString &path)
    {
#ifdef Q_OS_WIN
        m_handle = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                               GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        Q_UNUSED(path);
#endif
    }
    ~HeldOpen()
    {
#ifdef Q_OS_WIN
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
#endif
    }
    HeldOpen(const HeldOpen &) = delete;
    HeldOpen &operator=(const HeldOpen &) = delete;
#ifdef Q_OS_WIN
    bool isHeld() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    // Elsewhere an open file keeps nobody from replacing it.
    bool isHeld() const { return false; }
#endif
};

} // namespace

Q_DECLARE_METATYPE(Saved)
Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(NoTest)
Q_DECLARE_METATYPE(LinkMaker)
Q_DECLARE_METATYPE(LinkAim)
Q_DECLARE_METATYPE(TestUse)
Q_DECLARE_METATYPE(Sharing)

class TestFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsFields_data();
    void readsFields();
    void readsLongFieldsFromAnyDevice_data();
    void readsLongFieldsFromAnyDevice();
    void failsWhenShort_data();
    void failsWhenShort();
    void failsWithoutFile();
    void stopsAfterTheLastField();
    void roundTrip();
    void roundTripOfAnythingTheBoxesHold();
    void writesExactBytes_data();
    void writesExactBytes();
    void writesInUtf8OnlyWhatWouldReadAsUtf8_data();
    void writesInUtf8OnlyWhatWouldReadAsUtf8();
    void writesQuotesAsUkrainianMarks_data();
    void writesQuotesAsUkrainianMarks();
    void writesEmptyTest();
    void failedWriteKeepsOldTest();
    void writeIntoFolderInTheWay();
    void writeThatFailsKeepsTheOldTestWhole_data();
    void writeThatFailsKeepsTheOldTestWhole();
    void writeRemovesWhatAKilledSaveLeft();
    void writeFollowsALinkToTheTest();
    void onlyTheUsersOwnLinksAreFollowed_data();
    void onlyTheUsersOwnLinksAreFollowed();
    void aTestAnotherUserOwnsIsLeftAlone();
    void sharingSurvivesASave_data();
    void sharingSurvivesASave();
    void retriesAnInterruptedOpen();
    void concurrentSavesEachTellWhatHappened_data();
    void concurrentSavesEachTellWhatHappened();
    void windowsAttributesSurviveASave();
    void windowsAccessListSurvivesASave();
    void refusesWhatIsNoTest_data();
    void refusesWhatIsNoTest();
    void readsATestWithAHugeTail();
    void readFailsOnAFileOpenElsewhere();
    void eachReaderNamesItsOwnNextStep_data();
    void eachReaderNamesItsOwnNextStep();
    void emptyTestErasesOnlyASavedTestWithText_data();
    void emptyTestErasesOnlyASavedTestWithText();
};

void TestFileTest::readsFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    const QStringList texts = numbered(1, 24);
    QTest::newRow("as written") << quotedFile(texts) << texts;
    QTest::newRow("empty entries") << quotedFile(emptyTest()) << emptyTest();

    QStringList inside = texts;
    inside[3] = QStringLiteral("Так, друже");
    inside[4] = QStringLiteral("  два пробіли");
    QTest::newRow("comma and blanks inside quotes") << quotedFile(inside) << inside;

    // A hand-made line without quotes splits at the comma and every later entry moves on.
    QByteArray handMade = cp1251(QStringLiteral("  мама, тато\r\n"));
    for (const QString &text : numbered(2, 23))
        handMade += cp1251(text) + "\r\n";
    QTest::newRow("unquoted hand-made lines")
            << handMade
            << (QStringList{QStringLiteral("мама"), QStringLiteral("тато")} + numbered(2, 22));

    QStringList cut = texts;
    cut[0] = QStringLiteral("сказав ");
    QTest::newRow("quote inside an entry")
            << cp1251(QStringLiteral("\"сказав \"привіт\" і пішов\"\r\n")) + quotedFile(texts.mid(1))
            << cut;

    QTest::newRow("30 records") << quotedFile(numbered(1, 30)) << texts;

    QByteArray crOnly = quotedFile(texts);
    crOnly.replace("\r\n", "\r");
    QTest::newRow("CR line ends") << crOnly << texts;
    QByteArray lfOnly = quotedFile(texts);
    lfOnly.replace("\r\n", "\n");
    QTest::newRow("LF line ends") << lfOnly << texts;
    QByteArray unquotedCr;
    for (const QString &text : texts)
        unquotedCr += cp1251(text) + '\r';
    QTest::newRow("unquoted with CR") << unquotedCr << texts;

    QStringList broken = texts;
    broken[0] = QStringLiteral("перший рядок\r\nдругий рядок");
    QTest::newRow("line break inside entry 1") << quotedFile(broken) << broken;

    QStringList letters = texts;
    letters[0] = QStringLiteral("Ґанок, їжак, єнот, інжир, Ї, Є, І");
    letters[1] = QStringLiteral("м’ята");
    QTest::newRow("Ukrainian letters") << quotedFile(letters) << letters;

    QByteArray blankLines = quotedFile(texts.mid(0, 2)) + "\r\n\r\n" + quotedFile(texts.mid(4, 20));
    QStringList withBlanks = texts;
    withBlanks[2] = QString();
    withBlanks[3] = QString();
    QTest::newRow("empty lines are empty fields") << blankLines << withBlanks;

    // A test mended in Notepad or a Linux editor comes back in UTF-8.
    QStringList letters8 = letters;
    letters8[2] = QStringLiteral("Так, друже");
    QByteArray utf8;
    for (const QString &entry : letters8)
        utf8 += '"' + entry.toUtf8() + "\"\r\n";
    QTest::newRow("UTF-8") << utf8 << letters8;
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + utf8 << letters8;
    const QStringList commas(24, QStringLiteral("a, b"));
    QTest::newRow("ASCII with a byte-order mark") << "\xEF\xBB\xBF" + quotedFile(commas) << commas;
    // One byte that is no UTF-8 anywhere in the fields keeps the whole file in the code page:
    // "ї" in UTF-8 is "С—" there.
    QStringList mixed = texts;
    mixed[0] = QStringLiteral("С—");
    mixed[23] = QStringLiteral("Ґ");
    QTest::newRow("UTF-8 beside a code-page letter")
            << "\"\xD1\x97\"\r\n" + quotedFile(texts.mid(1, 22)) + "\"\xA5\"\r\n" << mixed;
    // Past the 24th field nothing counts, not even for the choice of the code.
    QTest::newRow("UTF-8 only after the test") << quotedFile(letters) + "\"\xD1\x97\"\r\n" << letters;

    QByteArray noLastLineEnd = quotedFile(texts);
    noLastLineEnd.chop(2);
    QTest::newRow("no line end after the last record") << noLastLineEnd << texts;
}

void TestFileTest::readsFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(readTestEntries(buffer, QStringLiteral("buffer")), expected);
}

void TestFileTest::readsLongFieldsFromAnyDevice_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("device");

    const QString words = QStringLiteral("Їжак і ґедзь, «є» ");
    // Around the size of a read and far beyond it, so that fields start and end anywhere in one.
    for (const int length : {511, 16384, 100000}) {
        QStringList texts = numbered(1, 24);
        texts[1] = words.repeated(length / int(words.size()) + 1).left(length);
        texts[23] = texts[1].left(length - 7);
        QByteArray utf8;
        for (const QString &entry : texts)
            utf8 += '"' + entry.toUtf8() + "\"\r\n";
        for (const QString &device : {QStringLiteral("buffer"), QStringLiteral("trickle"),
                                      QStringLiteral("file")}) {
            QTest::addRow("%d letters, code page, %s", length, qPrintable(device))
                    << quotedFile(texts) << texts << device;
            QTest::addRow("%d letters, UTF-8, %s", length, qPrintable(device))
                    << utf8 << texts << device;
        }
    }
}

void TestFileTest::readsLongFieldsFromAnyDevice()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(QString, device);
    if (device == QStringLiteral("buffer")) {
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(readTestEntries(buffer, QStringLiteral("buffer")), expected);
    } else if (device == QStringLiteral("trickle")) {
        Trickle trickle(bytes, 7);
        QCOMPARE(readTestEntries(trickle, QStringLiteral("link")), expected);
    } else {
        QTemporaryDir dir;
        QFile file(testFilePath(dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QCOMPARE(readTestFile(dir.path()), expected);
    }
}

void TestFileTest::failsWhenShort_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("missingEntry");

    QTest::newRow("empty file") << QByteArray() << 1;
    QTest::newRow("23 records") << quotedFile(numbered(1, 23)) << 24;
    QTest::newRow("blanks only") << QByteArray("   ") << 1;
    QTest::newRow("unterminated quote") << quotedFile(numbered(1, 5)) + "\"без кінця" << 7;
}

void TestFileTest::failsWhenShort()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, missingEntry);
    QTemporaryDir dir;
    QFile file(testFilePath(dir.path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    try {
        readTestFile(dir.path());
        QFAIL("a short test was read");
    } catch (const TestFileError &error) {
        QCOMPARE(error.path(), testFilePath(dir.path()));
        QVERIFY2(error.reason().startsWith(QStringLiteral("Тест неповний")), qPrintable(error.reason()));
        QVERIFY2(error.reason().contains(QStringLiteral("лише %1 з 24").arg(missingEntry - 1)),
                 qPrintable(error.reason()));
        QVERIFY(error.message().contains(error.path()));
    }
    // The same bytes from elsewhere, with that place's own reason.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    try {
        readTestEntries(buffer, QStringLiteral("link"), QStringLiteral("cut: %1 of %2"),
                        QStringLiteral("too large"));
        QFAIL("a short test was read");
    } catch (const TestFileError &error) {
        QCOMPARE(error.path(), QStringLiteral("link"));
        QCOMPARE(error.reason(), QStringLiteral("cut: %1 of 24").arg(missingEntry - 1));
    }
}

void TestFileTest::failsWithoutFile()
{
    QTemporaryDir dir;
    const QString path = QDir::toNativeSeparators(dir.path() + QStringLiteral("/Тест.txt"));
    QCOMPARE(testFilePath(dir.path()), path);
    QVERIFY_THROWS_EXCEPTION(TestFileError, readTestFile(dir.path()));

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Тест.txt")));
    try {
        readTestFile(dir.path());
        QFAIL("a folder was read as a test");
    } catch (const TestFileError &error) {
        QCOMPARE(error.path(), path);
        QVERIFY(!error.reason().isEmpty());
    }
}

void TestFileTest::stopsAfterTheLastField()
{
    EndlessDevice device(quotedFile(numbered(1, 24)), "junk,\"x\"\r\n");
    QCOMPARE(readTestEntries(device, QStringLiteral("junk")), numbered(1, 24));
    // At most one chunk beyond the 24th record is ever pulled in.
    QVERIFY2(device.served() < 100 * 1024, qPrintable(QString::number(device.served())));
}

void TestFileTest::roundTrip()
{
    QStringList texts = numbered(1, 24);
    texts[0] = QStringLiteral("Перший,\r\nдругий рядок");
    texts[1] = QStringLiteral(" пробіл спереду, кома всередині ");
    texts[2] = QStringLiteral("Ґудзик їжака єнот");
    texts[23] = QString();
    QTemporaryDir dir;
    writeTestFile(dir.path(), texts);
    QCOMPARE(readTestFile(dir.path()), texts);
}

void TestFileTest::roundTripOfAnythingTheBoxesHold()
{
    // A fixed seed, so that a failure names a set that the next run meets again.
    QRandomGenerator random(0x5e11);
    QTemporaryDir dir;
    int quotes = 0, pairs = 0, lineBreaks = 0, replaced = 0;
    for (int set = 0; set < 300; ++set) {
        QStringList typed;
        QStringList expected;
        for (int n = 1; n <= TestEntryCount; ++n) {
            typed << roundtrip::randomEntry(random, n == 1);
            expected << roundtrip::expectedEntry(typed.last());
            quotes += int(typed.last().count(QLatin1Char('"')));
            pairs += int(std::count_if(typed.last().cbegin(), typed.last().cend(),
                                       [](QChar c) { return c.isHighSurrogate(); }));
            replaced += int(expected.last().count(QLatin1Char('?')));
        }
        lineBreaks += int(typed.first().count(QLatin1String("\r\n")));

        writeTestFile(dir.path(), typed);
        QFile file(testFilePath(dir.path()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString wrong = roundtrip::mismatch(typed, file.readAll());
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("set %1: %2").arg(set).arg(wrong)));
        QCOMPARE(readTestFile(dir.path()), expected);
    }
    // The sets did hold what the property is about.
    QVERIFY(quotes > 1000 && pairs > 500 && lineBreaks > 100 && replaced > 1000);
}

void TestFileTest::writesExactBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << QStringLiteral("Ab") << QByteArray("Ab");
    QTest::newRow("Ukrainian letters") << QStringLiteral("іїєґІЇЄҐ")
                                       << QByteArray("\xB3\xBF\xBA\xB4\xB2\xAF\xAA\xA5");
    QTest::newRow("й as letter and mark") << QStringLiteral("и\u0306") << QByteArray("\xE9");
    QTest::newRow("ї as letter and mark") << QStringLiteral("і\u0308") << QByteArray("\xBF");
    QTest::newRow("Ukrainian apostrophe") << QStringLiteral("м\u02BCята") << QByteArray("\xEC\x92\xFF\xF2\xE0");
    QTest::newRow("not in the code page") << QStringLiteral("a😀b\u4E2Dc") << QByteArray("a?b?c");
    QTest::newRow("no look-alike") << QStringLiteral("ä é ё №") << QByteArray("? ? \xB8 \xB9");
    QTest::newRow("quote inside a word") << QStringLiteral("a\"b") << QByteArray("a\xBB" "b");
}

void TestFileTest::writesExactBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QStringList entries = emptyTest();
    entries[5] = text;
    QTemporaryDir dir;
    writeTestFile(dir.path(), entries);
    QFile file(testFilePath(dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QByteArray expected = QByteArray("\"\"\r\n").repeated(5) + '"' + bytes + "\"\r\n"
            + QByteArray("\"\"\r\n").repeated(18);
    QCOMPARE(written, expected);
}

void TestFileTest::writesInUtf8OnlyWhatWouldReadAsUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QByteArray>("bytes");

    // In the code page these are D6 B3, D0 B2 and DA BE DA BE: valid UTF-8 for other letters.
    QTest::newRow("Ці") << QStringLiteral("Ці") << QString() << QByteArray("\xD0\xA6\xD1\x96");
    QTest::newRow("РІ") << QStringLiteral("РІ") << QString() << QByteArray("\xD0\xA0\xD0\x86");
    QTest::newRow("ЪѕЪѕ") << QStringLiteral("ЪѕЪѕ") << QStringLiteral("abc")
                          << QByteArray("\xD0\xAA\xD1\x95\xD0\xAA\xD1\x95");
    QTest::newRow("a word of lowercase letters") << QStringLiteral("Ціна") << QString()
                                                 << QByteArray("\xD6\xB3\xED\xE0");
    QTest::newRow("another entry in the code page only") << QStringLiteral("Ці")
                                                         << QStringLiteral("ціна")
                                                         << QByteArray("\xD6\xB3");
}

void TestFileTest::writesInUtf8OnlyWhatWouldReadAsUtf8()
{
    QFETCH(QString, text);
    QFETCH(QString, other);
    QFETCH(QByteArray, bytes);
    QStringList entries = emptyTest();
    entries[5] = text;
    entries[6] = other;
    QTemporaryDir dir;

    writeTestFile(dir.path(), entries);

    QFile file(testFilePath(dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(written.contains('"' + bytes + '"'), written.toHex(' ').constData());
    QCOMPARE(readTestFile(dir.path()), entries);
}

void TestFileTest::writesQuotesAsUkrainianMarks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("direct speech") << QStringLiteral("Мама сказала \"добре\" і пішла")
                                   << QStringLiteral("Мама сказала «добре» і пішла");
    QTest::newRow("at the start") << QStringLiteral("\"Кобзар\" Шевченка")
                                  << QStringLiteral("«Кобзар» Шевченка");
    QTest::newRow("after a line break") << QStringLiteral("Він сказав:\r\n\"Так\"")
                                        << QStringLiteral("Він сказав:\r\n«Так»");
    QTest::newRow("after brackets") << QStringLiteral("(\"а\") [\"б\"] {\"в\"}")
                                    << QStringLiteral("(«а») [«б»] {«в»}");
    QTest::newRow("after a no-break space and a tab") << QStringLiteral("а\u00A0\"б\"\t\"в\"")
                                                     << QStringLiteral("а\u00A0«б»\t«в»");
    QTest::newRow("after punctuation") << QStringLiteral("\"Так!\", \"Ні.\"")
                                       << QStringLiteral("«Так!», «Ні.»");
    QTest::newRow("two in a row") << QStringLiteral("\"\"") << QStringLiteral("«»");
    QTest::newRow("a lone one at the end") << QStringLiteral("екран 15\"")
                                           << QStringLiteral("екран 15»");
    QTest::newRow("only a quote") << QStringLiteral("\"") << QStringLiteral("«");
    QTest::newRow("after a character the code page lacks") << QStringLiteral("😀\"")
                                                           << QStringLiteral("?»");
    QTest::newRow("guillemets typed as such") << QStringLiteral("«так»") << QStringLiteral("«так»");
}

void TestFileTest::writesQuotesAsUkrainianMarks()
{
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    // Entry 1, the one box that takes line breaks, and a later one.
    for (const int n : {0, 17}) {
        QStringList entries = numbered(1, 24);
        entries[n] = typed;
        QByteArray bytes = encodeTestFile(entries);
        QStringList expected = entries;
        expected[n] = readBack;
        QByteArray file;
        for (const QString &entry : expected)
            file += '"' + roundtrip::toCodePage(entry) + "\"\r\n";
        QCOMPARE(bytes, file);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(readTestEntries(buffer, QStringLiteral("buffer")), expected);
    }
}

void TestFileTest::writesEmptyTest()
{
    QTemporaryDir dir;
    writeTestFile(dir.path(), emptyTest());
    QFile file(testFilePath(dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\"\"\r\n").repeated(24));
    QCOMPARE(readTestFile(dir.path()), emptyTest());
}

void TestFileTest::failedWriteKeepsOldTest()
{
#ifndef Q_OS_UNIX
    QSKIP("a file size limit that makes a write fail needs setrlimit");
#else
    QTemporaryDir dir;
    writeTestFile(dir.path(), numbered(1, 24));
    QFile old(testFilePath(dir.path()));
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();

    // A file size limit makes the write fail the way a full disk does, even for root.
    QStringList huge = numbered(1, 24);
    huge[10] = QString(512 * 1024, QLatin1Char('x'));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    try {
        writeTestFile(dir.path(), huge);
    } catch (const TestFileError &error) {
        failed = error.path() == testFilePath(dir.path());
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    QVERIFY(failed);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Тест.txt")});
#endif
}

void TestFileTest::writeIntoFolderInTheWay()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Тест.txt")));
    try {
        writeTestFile(dir.path(), emptyTest());
        QFAIL("a test was written over a folder");
    } catch (const TestFileError &error) {
        QCOMPARE(error.path(), testFilePath(dir.path()));
        QVERIFY(error.message().contains(error.path()));
    }
    QVERIFY(QFileInfo(testFilePath(dir.path())).isDir());
}

void TestFileTest::writeThatFailsKeepsTheOldTestWhole_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("reason");
    const QString full = QStringLiteral("не вистачає місця на диску");
    QTest::newRow("full disk") << Obstacle::FullDisk << full;
    QTest::newRow("room for part of the test") << Obstacle::RoomForPartOfTheTest << full;
    QTest::newRow("sync fails") << Obstacle::FailingSync
                                << QStringLiteral("системі не вдалося записати файл");
    QTest::newRow("read-only file") << Obstacle::ReadOnlyFile
                                    << QStringLiteral("позначено лише для читання");
    QTest::newRow("open in another program") << Obstacle::OpenElsewhere
                                             << QStringLiteral("відкрито в іншій програмі");
}

void TestFileTest::writeThatFailsKeepsTheOldTestWhole()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, reason);
    // A disk of 64 KB holds the old test; the new one is some 14 KB.
    SmallFileSystem disk(64);
    QTemporaryDir plain;
    const bool onSmallDisk = obstacle == Obstacle::FullDisk
            || obstacle == Obstacle::RoomForPartOfTheTest;
    if (onSmallDisk && !disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    const QString folder = onSmallDisk ? disk.path() : plain.path();
    const QString path = testFilePath(folder);
    writeTestFile(folder, numbered(1, 24));
    const QByteArray before = fileBytes(path);
    QStringList longer = numbered(1, 24);
    for (QString &text : longer)
        text = text.repeated(70);

    std::optional<HeldOpen> held;
    switch (obstacle) {
    case Obstacle::FullDisk:
        QVERIFY(disk.fill());
        break;
    case Obstacle::RoomForPartOfTheTest:
        QVERIFY(disk.fill(4096));
        break;
    case Obstacle::FailingSync:
#ifdef Q_OS_LINUX
        failSyncWith(EIO);
#else
        QSKIP("a failing sync is made on Linux");
#endif
        break;
    case Obstacle::ReadOnlyFile:
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        if (QFileInfo(path).isWritable())
            QSKIP("this user writes into read-only files");
        break;
    case Obstacle::OpenElsewhere:
        held.emplace(path);
        if (!held->isHeld())
            QSKIP("only Windows keeps others from replacing an open file");
        break;
    }

    QString message;
    try {
        writeTestFile(folder, longer);
    } catch (const TestFileError &error) {
        message = error.message();
    }
#ifdef Q_OS_LINUX
    failSyncWith(0);
#endif
    held.reset();
    if (obstacle == Obstacle::ReadOnlyFile)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                              | QFile::WriteUser));
    if (onSmallDisk)
        QVERIFY(disk.empty());

    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("лишився без змін")), qPrintable(message));
    QVERIFY(message.contains(path));
    QCOMPARE(fileBytes(path), before);
    // Nothing of the failed save is left beside the test.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Тест.txt")});

    // Once the cause is gone, the same save goes through.
    writeTestFile(folder, longer);
    QCOMPARE(readTestFile(folder), longer);
}

void TestFileTest::writeRemovesWhatAKilledSaveLeft()
{
    QTemporaryDir dir;
    writeTestFile(dir.path(), numbered(1, 24));
    // A save that is killed half-way leaves its unfinished file under a name of this kind.
    const QString left = QDir(dir.path()).filePath(QStringLiteral(".Тест.txt.k1ll3d.new"));
    QVERIFY(putFile(left, quotedFile(numbered(1, 17)).left(300)));
    const QString other = QDir(dir.path()).filePath(QStringLiteral(".Інше.txt.k1ll3d.new"));
    QVERIFY(putFile(other, "x"));
#ifdef Q_OS_UNIX
    // One that a save in another editor is still writing stays.
    const QString busy = QDir(dir.path()).filePath(QStringLiteral(".Тест.txt.busy.new"));
    QVERIFY(putFile(busy, "\"a\""));
    const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);
#endif

    writeTestFile(dir.path(), numbered(2, 24));

    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(QFileInfo::exists(other));
    QCOMPARE(readTestFile(dir.path()), numbered(2, 24));
#ifdef Q_OS_UNIX
    QVERIFY(QFileInfo::exists(busy));
    ::close(fd);
#endif
}

void TestFileTest::writeFollowsALinkToTheTest()
{
#ifndef Q_OS_UNIX
    QSKIP("links to the test are made on Linux");
#else
    QTemporaryDir dir;
    const QString kept = QDir(dir.path()).filePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkdir(kept));
    writeTestFile(kept, numbered(1, 24));
    QVERIFY(QFile::link(testFilePath(kept), testFilePath(dir.path())));

    writeTestFile(dir.path(), numbered(3, 24));

    QVERIFY(QFileInfo(testFilePath(dir.path())).isSymLink());
    QCOMPARE(readTestFile(kept), numbered(3, 24));
#endif
}

#ifdef Q_OS_LINUX
namespace {

bool putFileOf(const QString &path, const QByteArray &bytes, const Classroom::Account &owner,
               mode_t mode)
{
    return putFile(path, bytes) && Classroom::give(path, owner)
            && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Every extended attribute of the file, the ACL among them.
QMap<QByteArray, QByteArray> attributesOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QMap<QByteArray, QByteArray> attributes;
    QByteArray list(65536, '\0');
    const ssize_t listed = ::llistxattr(name.constData(), list.data(), size_t(list.size()));
    list.resize(std::max<ssize_t>(listed, 0));
    for (const QByteArray &attribute : list.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got = ::lgetxattr(name.constData(), attribute.constData(), value.data(),
                                        size_t(value.size()));
        value.resize(std::max<ssize_t>(got, 0));
        attributes.insert(attribute, value);
    }
    return attributes;
}

// An access ACL as the system keeps it: the owner reads and writes, the file's own group
// nothing, `group` reads, everyone else nothing.
QByteArray aclLettingGroupRead(gid_t group)
{
    QByteArray acl;
    const auto add = [&acl](quint16 tag, quint16 permissions, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&permissions), 2);
        acl.append(reinterpret_cast<const char *>(&id), 4);
    };
    const quint32 version = 2, none = 0xFFFFFFFF;
    acl.append(reinterpret_cast<const char *>(&version), 4);
    add(0x01, 6, none);  // the owner
    add(0x04, 0, none);  // the owning group
    add(0x08, 4, group); // the class
    add(0x10, 4, none);  // the mask
    add(0x20, 0, none);  // others
    return acl;
}

} // namespace
#endif

void TestFileTest::onlyTheUsersOwnLinksAreFollowed_data()
{
    QTest::addColumn<LinkMaker>("maker");
    QTest::addColumn<LinkAim>("aim");
    QTest::addColumn<TestUse>("use");
    // Empty where the teacher's work goes through.
    QTest::addColumn<QString>("reason");

    const QString notSaved = QStringLiteral("Тест.txt — посилання, яке створив інший користувач; "
                                            "тест не записано, щоб не змінити чужий файл.");
    const QString notPlayed = QStringLiteral("Тест.txt — посилання, яке створив інший "
                                             "користувач; гра не відкриває його");
    QTest::newRow("a pupil's link to the teacher's file, saved")
            << LinkMaker::Pupil << LinkAim::TeachersProfile << TestUse::Save << notSaved;
    QTest::newRow("a pupil's link to a file not yet there, saved")
            << LinkMaker::Pupil << LinkAim::NotYetThere << TestUse::Save << notSaved;
    QTest::newRow("a pupil's link to a private file, played")
            << LinkMaker::Pupil << LinkAim::PrivateHistory << TestUse::Play << notPlayed;
    QTest::newRow("a pupil's link to a private file, opened in the editor")
            << LinkMaker::Pupil << LinkAim::PrivateHistory << TestUse::Mend
            << QStringLiteral("Тест.txt — посилання, яке створив інший користувач; редактор не "
                              "відкриває його, щоб не показати чужий файл. Видаліть це посилання "
                              "або виберіть інший файл (Ctrl+O).");
    QTest::newRow("the teacher's link through a pupil's link, saved")
            << LinkMaker::Teacher << LinkAim::ThroughPupilsFolderLink << TestUse::Save
            << QStringLiteral("полиця — посилання, яке створив інший користувач; тест не "
                              "записано");
    QTest::newRow("the teacher's link through a pupil's link, played")
            << LinkMaker::Teacher << LinkAim::ThroughPupilsFolderLink << TestUse::Play
            << QStringLiteral("полиця — посилання, яке створив інший користувач; гра не");
    QTest::newRow("the teacher's own link, saved")
            << LinkMaker::Teacher << LinkAim::KeptTest << TestUse::Save << QString();
    QTest::newRow("the teacher's own link, played")
            << LinkMaker::Teacher << LinkAim::KeptTest << TestUse::Play << QString();
    QTest::newRow("the teacher's own link, opened in the editor")
            << LinkMaker::Teacher << LinkAim::KeptTest << TestUse::Mend << QString();
    QTest::newRow("root's link, saved")
            << LinkMaker::Root << LinkAim::KeptTest << TestUse::Save << QString();
}

void TestFileTest::onlyTheUsersOwnLinksAreFollowed()
{
#ifndef Q_OS_LINUX
    QSKIP("the classroom's accounts are made on Linux");
#else
    QFETCH(LinkMaker, maker);
    QFETCH(LinkAim, aim);
    QFETCH(TestUse, use);
    QFETCH(QString, reason);
    const Classroom room;
    if (!room.isReady())
        QSKIP(qPrintable(room.why()));
    const Classroom::Account &teacher = room.teacher();

    // The teacher's own files, which no pupil may read or change.
    const QString home = room.folder(QStringLiteral("home"), teacher, 0700);
    const QString profile = QDir(home).filePath(QStringLiteral(".profile"));
    const QByteArray profileBytes = "PATH=$HOME/bin:$PATH\n";
    QVERIFY(putFileOf(profile, profileBytes, teacher, 0644));
    const QString history = QDir(home).filePath(QStringLiteral(".bash_history"));
    QByteArray historyBytes;
    for (int n = 1; n <= 30; ++n)
        historyBytes += "ssh school-server-" + QByteArray::number(n) + "\n";
    QVERIFY(putFileOf(history, historyBytes, teacher, 0600));
    // A test the teacher keeps in a folder of hers.
    const QString kept = room.folder(QStringLiteral("kept"), teacher, 0755);
    const QByteArray keptBytes = quotedFile(numbered(1, 24));
    QVERIFY(putFileOf(testFilePath(kept), keptBytes, teacher, 0644));
    // The class's folder, where pupils may write.
    const QString shared = room.folder(QStringLiteral("class"), teacher, 0777);
    const QString link = testFilePath(shared);

    QString target;
    switch (aim) {
    case LinkAim::TeachersProfile:
        target = profile;
        break;
    case LinkAim::NotYetThere:
        target = QDir(home).filePath(QStringLiteral("pwned"));
        break;
    case LinkAim::PrivateHistory:
        target = history;
        break;
    case LinkAim::KeptTest:
        target = testFilePath(kept);
        break;
    case LinkAim::ThroughPupilsFolderLink: {
        const QString shelf = QDir(shared).filePath(QStringLiteral("полиця"));
        QVERIFY(QFile::link(home, shelf));
        QVERIFY(Classroom::give(shelf, room.pupil()));
        target = QStringLiteral("полиця/Тест.txt");
        break;
    }
    }
    QVERIFY(QFile::link(target, link));
    if (maker != LinkMaker::Root)
        QVERIFY(Classroom::give(link, maker == LinkMaker::Pupil ? room.pupil() : teacher));
    const QStringList homeBefore = QDir(home).entryList(QDir::AllEntries | QDir::Hidden);

    const Classroom::Result result = room.as(teacher, [&] {
        switch (use) {
        case TestUse::Save:
            writeTestFile(shared, numbered(5, 24));
            return QString();
        case TestUse::Play:
            return readTestFile(shared).join(QLatin1Char('\n'));
        case TestUse::Mend:
            break;
        }
        return readTestFileForEditing(link).join(QLatin1Char('\n'));
    });

    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(QDir(shared), target).absoluteFilePath());
    if (reason.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.text));
        if (use == TestUse::Save)
            QCOMPARE(readTestFile(kept), numbered(5, 24));
        else
            QCOMPARE(result.text, numbered(1, 24).join(QLatin1Char('\n')));
        return;
    }
    QVERIFY2(!result.ok && result.text.contains(reason), qPrintable(result.text));
    QVERIFY2(result.text.contains(link), qPrintable(result.text));
    // Not one of the teacher's files changed, and none was made.
    QCOMPARE(fileBytes(profile), profileBytes);
    QCOMPARE(fileBytes(history), historyBytes);
    QCOMPARE(fileBytes(testFilePath(kept)), keptBytes);
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden), homeBefore);
#endif
}

void TestFileTest::aTestAnotherUserOwnsIsLeftAlone()
{
#ifndef Q_OS_LINUX
    QSKIP("the classroom's accounts are made on Linux");
#else
    const Classroom room;
    if (!room.isReady())
        QSKIP(qPrintable(room.why()));
    const QString shared = room.folder(QStringLiteral("class"), room.teacher(), 0777);
    const QByteArray pupils = quotedFile(numbered(1, 24));
    QVERIFY(putFileOf(testFilePath(shared), pupils, room.pupil(), 0644));

    const Classroom::Result result = room.as(room.teacher(), [&] {
        writeTestFile(shared, numbered(2, 24));
        return QString();
    });

    QVERIFY(!result.ok);
    QVERIFY2(result.text.contains(QStringLiteral("файл тесту належить іншому користувачеві (%1)")
                                          .arg(room.pupil().name)),
             qPrintable(result.text));
    QVERIFY2(result.text.contains(QStringLiteral("Попросіть цього користувача або адміністратора")),
             qPrintable(result.text));
    QVERIFY2(result.text.contains(QStringLiteral("лишився без змін")), qPrintable(result.text));
    QCOMPARE(fileBytes(testFilePath(shared)), pupils);
    QCOMPARE(QFileInfo(testFilePath(shared)).ownerId(), room.pupil().uid);
#endif
}

void TestFileTest::sharingSurvivesASave_data()
{
    QTest::addColumn<Sharing>("sharing");
    QTest::newRow("the class's group, 0640") << Sharing::Group;
    QTest::newRow("an ACL for the class") << Sharing::Acl;
    QTest::newRow("an extended attribute") << Sharing::ExtendedAttribute;
}

void TestFileTest::sharingSurvivesASave()
{
#ifndef Q_OS_LINUX
    QSKIP("the classroom's accounts are made on Linux");
#else
    QFETCH(Sharing, sharing);
    const Classroom room;
    if (!room.isReady())
        QSKIP(qPrintable(room.why()));
    const Classroom::Account &teacher = room.teacher();
    // The teacher's folder, without the set-group-ID bit: a new file there takes her own group.
    const QString folder = room.folder(QStringLiteral("tests"), teacher, 0755);
    const QString path = testFilePath(folder);
    const auto save = [&](const QStringList &entries) {
        return room.as(teacher, [&] {
            writeTestFile(folder, entries);
            return QString();
        });
    };
    const auto play = [&] {
        return room.as(room.pupil(), [&] { return readTestFile(folder).join(QLatin1Char('\n')); });
    };
    QVERIFY(save(numbered(1, 24)).ok);
    const QByteArray name = QFile::encodeName(path);
    switch (sharing) {
    case Sharing::Group:
        QCOMPARE(::chown(name.constData(), teacher.uid, room.classGid()), 0);
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        break;
    case Sharing::Acl: {
        QCOMPARE(::chmod(name.constData(), 0600), 0);
        const QByteArray acl = aclLettingGroupRead(room.classGid());
        if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(),
                       size_t(acl.size()), 0)
            != 0)
            QSKIP(qPrintable(QStringLiteral("no ACL here: %1").arg(qt_error_string(errno))));
        break;
    }
    case Sharing::ExtendedAttribute: {
        const QByteArray note = QStringLiteral("5-Б").toUtf8();
        if (::setxattr(name.constData(), "user.sentences.class", note.constData(),
                       size_t(note.size()), 0)
            != 0)
            QSKIP(qPrintable(QStringLiteral("no extended attributes here: %1")
                                     .arg(qt_error_string(errno))));
        break;
    }
    }
    // The pupil's game reads the test as shared, before the save as after it.
    const Classroom::Result before = play();
    QVERIFY2(before.ok, qPrintable(before.text));
    struct stat was{};
    QCOMPARE(::stat(name.constData(), &was), 0);
    const QMap<QByteArray, QByteArray> attributes = attributesOf(path);
    QVERIFY(!attributes.isEmpty() || sharing == Sharing::Group);

    const Classroom::Result saved = save(numbered(4, 24));
    QVERIFY2(saved.ok, qPrintable(saved.text));

    struct stat is{};
    QCOMPARE(::stat(name.constData(), &is), 0);
    QVERIFY(is.st_ino != was.st_ino);
    QCOMPARE(is.st_uid, teacher.uid);
    QCOMPARE(is.st_gid, was.st_gid);
    QCOMPARE(is.st_mode, was.st_mode);
    QCOMPARE(attributesOf(path), attributes);
    const Classroom::Result after = play();
    QVERIFY2(after.ok, qPrintable(after.text));
    QCOMPARE(after.text, numbered(4, 24).join(QLatin1Char('\n')));
#endif
}

void TestFileTest::retriesAnInterruptedOpen()
{
#ifndef Q_OS_LINUX
    QSKIP("an interrupted open is made on Linux");
#else
    QTemporaryDir dir;
    writeTestFile(dir.path(), numbered(1, 24));

    interruptOpensOf("Тест.txt", 2);
    const QStringList read = readTestFile(dir.path());
    QCOMPARE(interruptionsLeft(), 0);
    QCOMPARE(read, numbered(1, 24));

    // The save's own file, which it makes beside the test.
    interruptOpensOf(".new", 2);
    QString message;
    try {
        writeTestFile(dir.path(), numbered(2, 24));
    } catch (const TestFileError &error) {
        message = error.message();
    }
    QCOMPARE(interruptionsLeft(), 0);
    interruptOpensOf("", 0);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(readTestFile(dir.path()), numbered(2, 24));
#endif
}

void TestFileTest::concurrentSavesEachTellWhatHappened_data()
{
    QTest::addColumn<bool>("firstFails");
    QTest::newRow("both go through") << false;
    QTest::newRow("the first then fails") << true;
}

void TestFileTest::concurrentSavesEachTellWhatHappened()
{
#ifndef Q_OS_LINUX
    QSKIP("a save is stopped at its lock on Linux");
#else
    QFETCH(bool, firstFails);
    QTemporaryDir dir;
    writeTestFile(dir.path(), numbered(1, 24));

    // A second editor saves just as the first has made its file and not yet locked it.
    QString second = QStringLiteral("never ran");
    beforeNextSaveLock([&] {
        try {
            writeTestFile(dir.path(), numbered(2, 24));
            second.clear();
        } catch (const TestFileError &error) {
            second = error.message();
        }
        if (firstFails)
            failSyncWith(EIO);
    });
    QString first;
    try {
        writeTestFile(dir.path(), numbered(3, 24));
    } catch (const TestFileError &error) {
        first = error.message();
    }
    failSyncWith(0);
    beforeNextSaveLock(nullptr);

    QVERIFY2(second.isEmpty(), qPrintable(second));
    if (firstFails) {
        QVERIFY2(first.contains(QStringLiteral("Тим часом тест у цьому файлі замінила інша "
                                               "програма або інше вікно редактора")),
                 qPrintable(first));
        QVERIFY2(!first.contains(QStringLiteral("лишився без змін")), qPrintable(first));
        QCOMPARE(readTestFile(dir.path()), numbered(2, 24));
    } else {
        QVERIFY2(first.isEmpty(), qPrintable(first));
        QCOMPARE(readTestFile(dir.path()), numbered(3, 24));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Тест.txt")});
#endif
}

#ifdef Q_OS_WIN
namespace {

std::wstring windowsPath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The file's access list as Windows reads it back, in its own notation.
QString accessListOf(const QString &path)
{
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(windowsPath(path).c_str(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, &access, nullptr,
                              &descriptor)
        != ERROR_SUCCESS)
        return QStringLiteral("unreadable");
    wchar_t *text = nullptr;
    QString result = QStringLiteral("unconvertible");
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                             DACL_SECURITY_INFORMATION, &text,
                                                             nullptr)) {
        result = QString::fromWCharArray(text);
        LocalFree(text);
    }
    LocalFree(descriptor);
    return result;
}

} // namespace
#endif

void TestFileTest::windowsAttributesSurviveASave()
{
#ifndef Q_OS_WIN
    QSKIP("a file's attributes are Windows'");
#else
    QTemporaryDir dir;
    const QString path = testFilePath(dir.path());
    writeTestFile(dir.path(), numbered(1, 24));
    const std::wstring name = windowsPath(path);
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    QVERIFY(SetFileAttributesW(name.c_str(), kept));
    QCOMPARE(GetFileAttributesW(name.c_str()) & kept, kept);

    writeTestFile(dir.path(), numbered(2, 24));

    QCOMPARE(readTestFile(dir.path()), numbered(2, 24));
    QCOMPARE(GetFileAttributesW(name.c_str()) & kept, kept);
#endif
}

void TestFileTest::windowsAccessListSurvivesASave()
{
#ifndef Q_OS_WIN
    QSKIP("a file's security descriptor is Windows'");
#else
    QTemporaryDir dir;
    const QString path = testFilePath(dir.path());
    writeTestFile(dir.path(), numbered(1, 24));
    // An access list of its own, not the folder's: everyone reads, the built-in users change.
    PSECURITY_DESCRIPTOR wanted = nullptr;
    QVERIFY(ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;;FR;;;WD)(A;;FA;;;BU)", SDDL_REVISION_1, &wanted, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL access = nullptr;
    QVERIFY(GetSecurityDescriptorDacl(wanted, &present, &access, &defaulted));
    std::wstring name = windowsPath(path);
    QCOMPARE(SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                   DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, access, nullptr),
             DWORD(ERROR_SUCCESS));
    LocalFree(wanted);
    const QString before = accessListOf(path);
    // Wine takes the list but keeps only what the Unix mode can say, and reads that back.
    if (!before.startsWith(QStringLiteral("D:P")))
        QSKIP(qPrintable(QStringLiteral("this system keeps no access list of a file's own (it "
                                        "reads back %1)").arg(before)));

    writeTestFile(dir.path(), numbered(2, 24));

    QCOMPARE(readTestFile(dir.path()), numbered(2, 24));
    QCOMPARE(accessListOf(path), before);
#endif
}

void TestFileTest::refusesWhatIsNoTest_data()
{
    QTest::addColumn<NoTest>("noTest");
    QTest::addColumn<QString>("reason");
    const QString notAFile = QStringLiteral("не звичайний файл");
    QTest::newRow("pipe") << NoTest::Pipe << notAFile;
    QTest::newRow("link to /dev/zero") << NoTest::LinkToEndlessDevice << notAFile;
    QTest::newRow("1 GB of NUL bytes") << NoTest::HugeFile
                                       << QStringLiteral("файл тесту завеликий");
}

void TestFileTest::refusesWhatIsNoTest()
{
    QFETCH(NoTest, noTest);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = testFilePath(dir.path());
    switch (noTest) {
    case NoTest::Pipe:
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#else
        QSKIP("a pipe by the test's name is made on Linux");
#endif
        break;
    case NoTest::LinkToEndlessDevice:
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
#else
        QSKIP("/dev/zero is Linux's");
#endif
        break;
    case NoTest::HugeFile: {
        // Sparse, so that the gigabyte costs no disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 30));
        break;
    }
    }
    try {
        readTestFile(dir.path());
        QFAIL("read a test from what is none");
    } catch (const TestFileError &error) {
        QCOMPARE(error.path(), path);
        QVERIFY2(error.reason().contains(reason), qPrintable(error.reason()));
    }
}

void TestFileTest::readsATestWithAHugeTail()
{
    QTemporaryDir dir;
    QFile file(testFilePath(dir.path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(quotedFile(numbered(1, 24))) > 0);
    QVERIFY(file.resize(qint64(1) << 30));
    file.close();
    QCOMPARE(readTestFile(dir.path()), numbered(1, 24));
}

void TestFileTest::readFailsOnAFileOpenElsewhere()
{
    QTemporaryDir dir;
    writeTestFile(dir.path(), numbered(1, 24));
    HeldOpen held(testFilePath(dir.path()));
    if (!held.isHeld())
        QSKIP("only Windows locks a file against other programs");
    try {
        readTestFile(dir.path());
        QFAIL("read a test that another program holds");
    } catch (const TestFileError &error) {
        QVERIFY2(error.reason().contains(QStringLiteral("заблокувала інша програма")),
                 qPrintable(error.reason()));
    }
}

void TestFileTest::eachReaderNamesItsOwnNextStep_data()
{
    // What lies in the test's place: nothing (an empty name), a folder ("/"), or these bytes.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("editor");
    // The whole reason when the same bytes come from elsewhere (a link, a web site), which has
    // reasons of its own; none where only a file can fail so.
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("і запустіть гру знову")
                             << QStringLiteral("виберіть його ще раз (Ctrl+O)") << QString();
    QTest::newRow("a folder") << QByteArray("/")
                              << QStringLiteral("запишіть тест у редакторі sentedit")
                              << QStringLiteral("це папка, а не файл тесту. Виберіть файл тесту "
                                                "(Ctrl+O)")
                              << QString();
    QTest::newRow("23 records") << quotedFile(numbered(1, 23))
                                << QStringLiteral("Відкрийте редактор sentedit з цієї самої папки")
                                << QStringLiteral("Виберіть інший файл тесту (Ctrl+O) або "
                                                  "заповніть усі поля")
                                << QStringLiteral("cut: 23 of 24");
    QTest::newRow("too big") << QByteArray(5 * 1024 * 1024, ' ')
                             << QStringLiteral("Запишіть тест у редакторі sentedit")
                             << QStringLiteral("Виберіть інший файл тесту (Ctrl+O)")
                             << QStringLiteral("too large");
}

void TestFileTest::eachReaderNamesItsOwnNextStep()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, game);
    QFETCH(QString, editor);
    QTemporaryDir dir;
    const QString path = testFilePath(dir.path());
    if (bytes == "/")
        QVERIFY(QDir().mkdir(path));
    else if (!bytes.isEmpty())
        QVERIFY(putFile(path, bytes));
    const auto reasonOf = [&](QStringList (*read)(const QString &)) {
        try {
            read(path);
        } catch (const TestFileError &error) {
            return error.reason();
        }
        return QStringLiteral("read");
    };
    const QString forGame = reasonOf(readTestFileAt);
    const QString forEditor = reasonOf(readTestFileForEditing);
    QVERIFY2(forGame.contains(game), qPrintable(forGame));
    QVERIFY2(forEditor.contains(editor), qPrintable(forEditor));
    // The editor's user is not the one who starts a game.
    QVERIFY2(!forEditor.contains(QStringLiteral("гру")), qPrintable(forEditor));
    QFETCH(QString, elsewhere);
    if (elsewhere.isEmpty())
        return;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    try {
        readTestEntries(buffer, QStringLiteral("link"), QStringLiteral("cut: %1 of %2"),
                        QStringLiteral("too large"));
        QFAIL("read a test that is none");
    } catch (const TestFileError &error) {
        QCOMPARE(error.reason(), elsewhere);
    }
}

void TestFileTest::emptyTestErasesOnlyASavedTestWithText_data()
{
    QTest::addColumn<Saved>("saved");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lastEntry");
    QTest::addColumn<bool>("erases");

    const QByteArray withText = quotedFile(numbered(1, 24));
    QStringList lastOnly = emptyTest();
    lastOnly[23] = QStringLiteral("кінець");
    QTest::newRow("no test yet") << Saved::Nothing << QByteArray() << QString() << false;
    QTest::newRow("over a test with text") << Saved::File << withText << QString() << true;
    QTest::newRow("over text in the last entry only")
            << Saved::File << quotedFile(lastOnly) << QString() << true;
    QTest::newRow("over a hand-made test") << Saved::File << QByteArray("a,b\r\n").repeated(12)
                                           << QString() << true;
    QTest::newRow("over an empty test") << Saved::File << quotedFile(emptyTest()) << QString()
                                        << false;
    QTest::newRow("over a hand-made empty test")
            << Saved::File << QByteArray("\r\n").repeated(24) << QString() << false;
    QTest::newRow("over an empty test with lines after it")
            << Saved::File << quotedFile(emptyTest()) + quotedFile(numbered(1, 3)) << QString()
            << false;
    QTest::newRow("over an empty file") << Saved::File << QByteArray() << QString() << false;
    QTest::newRow("over a short file with text")
            << Saved::File << quotedFile(numbered(1, 23)) << QString() << true;
    QTest::newRow("a folder in the file's place") << Saved::Folder << QByteArray() << QString()
                                                  << false;
    QTest::newRow("a blank is text") << Saved::File << withText << QStringLiteral(" ") << false;
    QTest::newRow("a line break is text") << Saved::File << withText << QStringLiteral("\r\n")
                                          << false;
}

void TestFileTest::emptyTestErasesOnlyASavedTestWithText()
{
    QFETCH(Saved, saved);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lastEntry);
    QFETCH(bool, erases);
    QTemporaryDir dir;
    const QString path = testFilePath(dir.path());
    if (saved == Saved::Folder) {
        QVERIFY(QDir().mkdir(path));
    } else if (saved == Saved::File) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QStringList entries = emptyTest();
    entries.last() = lastEntry;

    QCOMPARE(erasesSavedTest(dir.path(), entries), erases);
    QCOMPARE(QFileInfo::exists(path), saved != Saved::Nothing);
}

QTEST_GUILESS_MAIN(TestFileTest)
#include "tst_testfile.moc"

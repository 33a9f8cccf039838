// SPDX-License-Identifier: GPL-3.0-or-later
#include "testfile.h"
#include "platformfile.h"

#include "codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

QString fileName()
{
    return QStringLiteral("Тест.txt");
}

// Where the reader gives up: far beyond any test the editor writes (24 boxes of 10,000
// characters are some 240 KB), and near enough that an endless or huge file ends at once.
constexpr qint64 MaxTestBytes = 4 * 1024 * 1024;

// Who reads the test, and so whose next step a failure names: the game's user starts the game
// again or saves a test in the editor; the editor's user opens a test (Ctrl+O) or picks another.
enum class Reader { Game, Editor };

// A field's bytes as they are read, kept at the start of the memory that its text takes once
// decoded: a code-page field then becomes its text in place, so that a long test brings no
// memory into use beyond its text (the bytes take half of it, the units all of it).
class FieldBytes
{
public:
    // Appends `count` bytes. `more`, where known, is how many bytes the field may still get
    // after these (-1 where the device does not say), so that room is made once for all of them.
    void append(const char *from, qsizetype count, qsizetype more)
    {
        const qsizetype kept = m_text.size();
        const qsizetype needed = kept + count;
        if (needed > m_text.capacity()) {
            // Twice the room each time it runs out, so that what is kept moves rarely, yet no
            // more than the file can still bring. A field longer than a chunk, which only a huge
            // test has, gets room for all the rest of the file at once: moving it would bring
            // as much memory again into use.
            qsizetype room = std::max(needed, 2 * m_text.capacity());
            if (more >= 0)
                room = needed >= LongField ? needed + more : std::min(room, needed + more);
            m_text.reserve(room);
        }
        // One unit of room for every byte, so the units fit where the bytes lie.
        m_text.resize(needed);
        std::memcpy(reinterpret_cast<char *>(m_text.data()) + kept, from, size_t(count));
    }

    QByteArrayView bytes() const
    {
        return QByteArrayView(reinterpret_cast<const char *>(m_text.constData()), m_text.size());
    }

    // The field's text; the bytes are used up.
    QString takeText(bool utf8)
    {
        // Any empty field, also one that the file's end cut off, is an empty text, not a null one.
        if (utf8 || m_text.isEmpty())
            return utf8 ? QString::fromUtf8(bytes()) : decodeCodePage(bytes());
        char16_t *units = reinterpret_cast<char16_t *>(m_text.data());
        decodeCodePage(reinterpret_cast<const char *>(units), m_text.size(), units);
        // Room made for a long field that came to less is given back.
        m_text.squeeze();
        return std::move(m_text);
    }

private:
    static constexpr qsizetype LongField = 16384;
    // Its size is the count of bytes, each held in the low half of the memory of one unit.
    QString m_text;
};

// Hands out the bytes of a device a chunk at a time, so that the reader never pulls in more
// than one chunk beyond the last field it needs. Only the chunk being read is kept: a field's
// text is copied out a run at a time. The fields are split on bytes: every delimiter is ASCII,
// and neither code page of a test uses an ASCII byte inside a longer character.
class ByteStream
{
public:
    // `whenTooLarge`, where given, is the reason for a test too large to be one.
    ByteStream(QIODevice &device, const QString &path, Reader reader, const QString &whenTooLarge)
        : m_device(device), m_path(path), m_reader(reader), m_whenTooLarge(whenTooLarge)
    {
        // A file says how large it is, so a long field makes room for the rest of it at once.
        if (!device.isSequential())
            m_unread = std::clamp<qint64>(device.size() - device.pos(), 0, MaxTestBytes);
    }

    static constexpr int End = -1;

    int peek()
    {
        if (m_pos == m_chunk.size() && !refill())
            return End;
        return static_cast<unsigned char>(m_chunk.at(m_pos));
    }

    void advance() { ++m_pos; }

    // Moves past the bytes before the first one that `find` finds (given the rest of the chunk,
    // it returns a pointer to that byte, or the end), or to the end of the file, a chunk at a
    // time; appends them to `field` where given. Reads no more than a byte at a time would.
    template <typename Find>
    void skipRun(Find find, FieldBytes *field = nullptr)
    {
        while (peek() != End) {
            const char *from = m_chunk.constData() + m_pos;
            const char *end = m_chunk.constData() + m_chunk.size();
            const char *stop = find(from, end);
            if (field)
                field->append(from, stop - from, stop != end ? 0 : m_unread);
            m_pos += stop - from;
            if (stop != end)
                return;
        }
    }

    // At the very start: moves past a UTF-8 byte-order mark, if the bytes begin with one.
    bool skipByteOrderMark()
    {
        if (peek() == End || !m_chunk.startsWith("\xEF\xBB\xBF"))
            return false;
        m_pos = 3;
        return true;
    }

    // Consumes a line end at the current place: CR LF, CR or LF. Returns whether there was one.
    bool skipLineEnd()
    {
        const int c = peek();
        if (c == '\n') {
            advance();
            return true;
        }
        if (c != '\r')
            return false;
        advance();
        if (peek() == '\n')
            advance();
        return true;
    }

private:
    bool refill()
    {
        if (m_total >= MaxTestBytes && !m_whenTooLarge.isEmpty())
            throw TestFileError(m_path, m_whenTooLarge);
        if (m_total >= MaxTestBytes)
            throw TestFileError(m_path,
                                m_reader == Reader::Game
                                        ? QStringLiteral("файл тесту завеликий: це не тест, "
                                                         "записаний редактором. Запишіть тест у "
                                                         "редакторі sentedit з цієї самої папки.")
                                        : QStringLiteral("файл тесту завеликий: це не тест, "
                                                         "записаний редактором. Виберіть інший "
                                                         "файл тесту (Ctrl+O)."));
        // Small first reads: a test is a few hundred bytes, and whatever follows it is never
        // needed, so only as much as the fields take is read.
        const qsizetype wanted = qsizetype(std::min(m_chunkSize, MaxTestBytes - m_total));
        m_chunk.resize(wanted);
        m_pos = 0;
        const qint64 got = m_device.read(m_chunk.data(), wanted);
        m_chunkSize = std::min(m_chunkSize * 2, MaxChunk);
        if (got < 0)
            throw TestFileError(m_path,
                                m_reader == Reader::Game
                                        ? QStringLiteral("файл тесту не вдалося прочитати. "
                                                         "Запустіть гру ще раз; якщо не вийде, "
                                                         "скопіюйте тест на інший диск.")
                                        : QStringLiteral("файл тесту не вдалося прочитати. "
                                                         "Відкрийте його ще раз (Ctrl+O); якщо "
                                                         "не вийде, скопіюйте тест на інший "
                                                         "диск і відкрийте його звідти."));
        m_chunk.resize(got);
        m_total += got;
        if (m_unread >= 0)
            m_unread = std::max<qint64>(m_unread - got, 0);
        return got > 0;
    }

    QIODevice &m_device;
    const QString &m_path;
    const Reader m_reader;
    const QString &m_whenTooLarge;
    static constexpr qint64 MaxChunk = 16384;
    qint64 m_chunkSize = 512;
    qint64 m_total = 0;
    // What the file holds beyond what has been read, up to the most the reader takes; -1 for a
    // device that does not say.
    qint64 m_unread = -1;
    QByteArray m_chunk;
    qsizetype m_pos = 0;
};

bool isDelimiter(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

const char *nextDelimiter(const char *from, const char *end)
{
    return std::find_if(from, end, isDelimiter);
}

const char *nextQuote(const char *from, const char *end)
{
    const void *quote = std::memchr(from, '"', size_t(end - from));
    return quote ? static_cast<const char *>(quote) : end;
}

// Moves past the comma or line end that closes a field, and past anything a stray quote
// left in front of it.
void skipToNextField(ByteStream &in)
{
    in.skipRun(nextDelimiter);
    if (in.peek() == ',')
        in.advance();
    else
        in.skipLineEnd();
}

void readField(ByteStream &in, bool last, FieldBytes &field)
{
    if (in.peek() == '"') {
        in.advance();
        in.skipRun(nextQuote, &field);
        if (in.peek() == '"')
            in.advance();
        if (!last)
            skipToNextField(in);
        return;
    }
    in.skipRun(nextDelimiter, &field);
    if (!last && in.peek() == ',')
        in.advance();
    else if (!last)
        in.skipLineEnd();
}

// A test mended in Notepad or a Linux editor comes back in UTF-8: with a byte-order mark, or
// as valid UTF-8 that holds a letter beyond ASCII. Windows-1251 Cyrillic is practically never
// valid UTF-8; the writer sends the rare test that would be in UTF-8 itself.
template <typename Fields>
bool readsAsUtf8(const Fields &fields)
{
    bool beyondAscii = false;
    for (const QByteArrayView field : fields) {
        // Stops at the first byte that is no UTF-8, which in a Windows-1251 test comes early.
        if (!field.isValidUtf8())
            return false;
        beyondAscii = beyondAscii
                || std::any_of(field.cbegin(), field.cend(), [](char c) { return c & 0x80; });
    }
    return beyondAscii;
}

// Whether a double quote after this character opens a quotation rather than closes one.
bool opensQuotation(QChar before)
{
    return before.isSpace() || before == u'(' || before == u'[' || before == u'{';
}

// A straight double quote would end the entry for the reader, so every one becomes a Ukrainian
// quotation mark: « where it opens a quotation (at the start, after white space or an opening
// bracket), » everywhere else. Both have a byte of their own in the code page.
QString withUkrainianQuotes(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'"')
            text[i] = i == 0 || opensQuotation(text.at(i - 1)) ? QChar(0x00AB) : QChar(0x00BB);
    }
    return text;
}

QString withSystemWords(QString reason, const FileOutcome &outcome)
{
    // The system's own words, for whoever helps the teacher find the cause.
    if (!outcome.systemText.isEmpty())
        reason += QStringLiteral(" (") + outcome.systemText + QLatin1Char(')');
    return reason;
}

QString writeFailureReason(const QString &path, const FileOutcome &outcome)
{
    QString reason = QStringLiteral("Тест не записано: ");
    if (QFileInfo(path).isDir()) {
        reason += QStringLiteral("на місці файлу тесту стоїть папка. Перейменуйте цю папку або "
                                 "перенесіть її в інше місце і запишіть тест знову.");
        return reason;
    }
    switch (outcome.failure) {
    case FileFailure::OtherUsersLink:
        // Not the test's failure but a refusal: nothing was written anywhere.
        return outcome.subject
                + QStringLiteral(" — посилання, яке створив інший користувач; тест не записано, "
                                 "щоб не змінити чужий файл. Видаліть це посилання і запишіть "
                                 "тест знову.");
    case FileFailure::OtherOwner:
        reason += QStringLiteral("файл тесту належить іншому користувачеві (%1), і він не дав вам "
                                 "права його змінювати. Попросіть цього користувача або "
                                 "адміністратора комп’ютера дати вам такий дозвіл, або перенесіть "
                                 "папку з програмою у власну папку (наприклад, у «Документи») і "
                                 "запишіть тест там.")
                          .arg(outcome.subject);
        break;
    case FileFailure::NoSpace:
        reason += QStringLiteral("не вистачає місця на диску. Звільніть місце на диску або "
                                 "перенесіть папку з програмою на інший диск і запишіть тест "
                                 "знову.");
        break;
    case FileFailure::NoPermission:
        reason += QStringLiteral("у цю папку не можна записувати. Перенесіть папку з програмою "
                                 "туди, де ви маєте право записувати (наприклад, у «Документи»), "
                                 "і запишіть тест знову.");
        break;
    case FileFailure::ReadOnlyFile:
        reason += QStringLiteral("файл тесту позначено лише для читання. Зніміть позначку «Лише "
                                 "для читання» у властивостях файлу і запишіть тест знову.");
        break;
    case FileFailure::InUse:
        reason += QStringLiteral("файл тесту відкрито в іншій програмі. Закрийте його в тій "
                                 "програмі і запишіть тест знову.");
        break;
    default:
        reason += QStringLiteral("системі не вдалося записати файл. Запишіть тест знову; якщо "
                                 "не вийде, перенесіть папку з програмою на інший диск.");
        break;
    }
    if (outcome.replacedMeanwhile)
        reason += QStringLiteral(" Тим часом тест у цьому файлі замінила інша програма або інше "
                                 "вікно редактора, тож там тепер не ваш тест.");
    else if (QFileInfo(path).isFile())
        reason += QStringLiteral(" Тест, записаний раніше, лишився без змін.");
    return withSystemWords(reason, outcome);
}

QString readFailureReason(const FileOutcome &outcome, Reader reader)
{
    const bool game = reader == Reader::Game;
    switch (outcome.failure) {
    case FileFailure::NotFound:
        return game ? QStringLiteral("Тест не відкрито: файл тесту не знайдено. Запишіть тест у "
                                     "редакторі sentedit, що лежить у цій самій папці, і "
                                     "запустіть гру знову.")
                    : QStringLiteral("Тест не відкрито: файл тесту не знайдено. Можливо, його "
                                     "перенесли чи перейменували; виберіть його ще раз (Ctrl+O).");
    case FileFailure::NotRegular:
        return game ? QStringLiteral("Тест не відкрито: «Тест.txt» тут не звичайний файл, тож гра "
                                     "не може його прочитати. Запишіть тест у редакторі sentedit "
                                     "з цієї самої папки.")
                    : QStringLiteral("Тест не відкрито: це не звичайний файл, тож редактор не може "
                                     "його прочитати. Виберіть файл тесту (Ctrl+O).");
    case FileFailure::OtherUsersLink:
        return QStringLiteral("Тест не відкрито: ") + outcome.subject
                + (game ? QStringLiteral(" — посилання, яке створив інший користувач; гра не "
                                         "відкриває його, щоб не показати чужий файл. Видаліть це "
                                         "посилання і запишіть тест у редакторі sentedit з цієї "
                                         "самої папки.")
                        : QStringLiteral(" — посилання, яке створив інший користувач; редактор "
                                         "не відкриває його, щоб не показати чужий файл. Видаліть "
                                         "це посилання або виберіть інший файл (Ctrl+O)."));
    case FileFailure::NoPermission:
        return withSystemWords(game ? QStringLiteral("Тест не відкрито: немає дозволу читати файл "
                                                     "тесту. Попросіть того, хто доглядає "
                                                     "комп’ютер, дати вам дозвіл на цей файл.")
                                    : QStringLiteral("Тест не відкрито: немає дозволу читати файл "
                                                     "тесту. Попросіть того, хто доглядає "
                                                     "комп’ютер, дати вам дозвіл на цей файл, або "
                                                     "виберіть інший файл (Ctrl+O)."),
                               outcome);
    case FileFailure::InUse:
        return withSystemWords(game ? QStringLiteral("Тест не відкрито: файл тесту заблокувала "
                                                     "інша програма. Закрийте її і запустіть гру "
                                                     "знову.")
                                    : QStringLiteral("Тест не відкрито: файл тесту заблокувала "
                                                     "інша програма. Закрийте її і відкрийте тест "
                                                     "знову (Ctrl+O)."),
                               outcome);
    default:
        return withSystemWords(game ? QStringLiteral("Тест не відкрито: файл тесту не вдалося "
                                                     "відкрити. Запустіть гру знову; якщо не "
                                                     "вийде, запишіть тест у редакторі sentedit "
                                                     "ще раз.")
                                    : QStringLiteral("Тест не відкрито: файл тесту не вдалося "
                                                     "відкрити. Відкрийте його ще раз (Ctrl+O); "
                                                     "якщо не вийде, виберіть інший файл."),
                               outcome);
    }
}

// `whenShort` and `whenTooLarge`, where given, are the reasons for a test cut short (with %1 for
// the parts read and %2 for all of them) and for one too large to be a test.
QStringList readEntries(QIODevice &device, const QString &path, Reader reader,
                        const QString &whenShort = {}, const QString &whenTooLarge = {})
{
    ByteStream in(device, path, reader, whenTooLarge);
    const bool marked = in.skipByteOrderMark();
    std::array<FieldBytes, TestEntryCount> fields;
    for (int n = 1; n <= TestEntryCount; ++n) {
        while (in.peek() == ' ')
            in.advance();
        if (in.peek() == ByteStream::End) {
            if (!whenShort.isEmpty())
                throw TestFileError(path, whenShort.arg(n - 1).arg(TestEntryCount));
            const QString found = QStringLiteral("Тест неповний: у файлі лише %1 з %2 частин "
                                                 "речень (початків і закінчень). ")
                                          .arg(n - 1)
                                          .arg(TestEntryCount);
            throw TestFileError(path,
                                found
                                        + (reader == Reader::Game
                                                   ? QStringLiteral("Відкрийте редактор sentedit "
                                                                    "з цієї самої папки, "
                                                                    "заповніть усі поля і "
                                                                    "запишіть тест знову.")
                                                   : QStringLiteral("Виберіть інший файл тесту "
                                                                    "(Ctrl+O) або заповніть усі "
                                                                    "поля і запишіть тест.")));
        }
        readField(in, n == TestEntryCount, fields[n - 1]);
    }
    std::array<QByteArrayView, TestEntryCount> bytes;
    for (int n = 0; n < TestEntryCount; ++n)
        bytes[n] = fields[n].bytes();
    const bool utf8 = marked || readsAsUtf8(bytes);
    QStringList entries;
    entries.reserve(TestEntryCount);
    for (FieldBytes &field : fields)
        entries.append(field.takeText(utf8));
    return entries;
}

QStringList readAt(const QString &path, Reader reader)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw TestFileError(path,
                            reader == Reader::Game
                                    ? QStringLiteral("Тест не відкрито: на місці файлу тесту "
                                                     "стоїть папка. Перейменуйте її і запишіть "
                                                     "тест у редакторі sentedit з цієї самої "
                                                     "папки.")
                                    : QStringLiteral("Тест не відкрито: це папка, а не файл "
                                                     "тесту. Виберіть файл тесту (Ctrl+O)."));
    QFile file;
    const FileOutcome opened = openRegularFile(path, file);
    if (!opened.ok())
        throw TestFileError(path, readFailureReason(opened, reader));
    return readEntries(file, path, reader);
}

} // namespace

TestFileError::TestFileError(QString path, QString reason)
    : m_path(std::move(path)), m_reason(std::move(reason)), m_what(message().toUtf8())
{
}

QString TestFileError::message() const
{
    return m_reason + QLatin1Char('\n') + m_path;
}

QString testFilePath(const QString &folder)
{
    // One kind of separator throughout, as the system writes paths to the teacher.
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + fileName());
}

QStringList readTestEntries(QIODevice &device, const QString &path)
{
    return readEntries(device, path, Reader::Game);
}

QStringList readTestEntries(QIODevice &device, const QString &path, const QString &whenShort,
                            const QString &whenTooLarge)
{
    return readEntries(device, path, Reader::Game, whenShort, whenTooLarge);
}

QStringList readTestFile(const QString &folder)
{
    return readTestFileAt(testFilePath(folder));
}

QStringList readTestFileAt(const QString &path)
{
    return readAt(path, Reader::Game);
}

QStringList readTestFileForEditing(const QString &path)
{
    return readAt(path, Reader::Editor);
}

bool isEmptyTest(const QStringList &entries)
{
    return std::all_of(entries.cbegin(), entries.cend(), [](const QString &entry) { return entry.isEmpty(); });
}

bool erasesSavedTest(const QString &folder, const QStringList &entries)
{
    if (!isEmptyTest(entries))
        return false;
    const QFileInfo info(testFilePath(folder));
    if (!info.isFile() || info.size() == 0)
        return false;
    try {
        return !isEmptyTest(readTestFile(folder));
    } catch (const TestFileError &) {
        // Not a test the player could read, yet it may be the teacher's work all the same.
        return true;
    }
}

QByteArray encodeTestFile(const QStringList &entries)
{
    Q_ASSERT(entries.size() == TestEntryCount);
    QList<QByteArray> fields;
    fields.reserve(TestEntryCount);
    for (const QString &entry : entries) {
        QString text = entry.normalized(QString::NormalizationForm_C);
        // The Ukrainian apostrophe has no byte of its own; the typographic one looks the same.
        text.replace(QChar(0x02BC), QChar(0x2019));
        text = withUkrainianQuotes(text);

        QByteArray field;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype width =
                    (text.at(i).isHighSurrogate() && i + 1 < text.size()
                     && text.at(i + 1).isLowSurrogate())
                    ? 2
                    : 1;
            const QStringView codePoint(text.constData() + i, width);
            i += width - 1;
            // A question mark tells the teacher that the code page has no such character.
            const int byte = codePoint.first().isSurrogate() && width == 1
                    ? -1
                    : encodeCodePoint(codePoint);
            field += byte < 0 ? '?' : char(byte);
        }
        fields.append(field);
    }
    // A few texts without ordinary lowercase words ("Ці", "РІ") give Windows-1251 bytes that
    // are also valid UTF-8, which the reader would take them for. Such a test goes out in UTF-8,
    // so that it reads back as typed; every other test stays in the code page.
    if (readsAsUtf8(fields)) {
        for (QByteArray &field : fields)
            field = decodeCodePage(field).toUtf8();
    }
    QByteArray out;
    for (const QByteArray &field : fields)
        out += '"' + field + "\"\r\n";
    return out;
}

void writeTestFile(const QString &folder, const QStringList &entries)
{
    const QString path = testFilePath(folder);
    if (QFileInfo(path).isDir())
        throw TestFileError(path, writeFailureReason(path, {FileFailure::Other, QString()}));
    const FileOutcome written = replaceFileDurably(path, encodeTestFile(entries));
    if (!written.ok())
        throw TestFileError(path, writeFailureReason(path, written));
}

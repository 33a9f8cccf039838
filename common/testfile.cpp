#include "testfile.h"
#include "filefailure.h"

#include "codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

QString fileName()
{
    return QStringLiteral("Тест.txt");
}

// Hands out the decoded characters of a device a chunk at a time, so that the reader never
// pulls in more than one chunk beyond the last field it needs.
class CharStream
{
public:
    CharStream(QIODevice &device, const QString &path)
        : m_device(device), m_path(path)
    {
    }

    static constexpr int End = -1;

    int peek()
    {
        if (m_pos == m_buffer.size() && !refill())
            return End;
        return m_buffer.at(m_pos).unicode();
    }

    void advance() { ++m_pos; }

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
        // Small first reads: a test is a few hundred bytes, and whatever follows it is never
        // needed, so only as much as the fields take is decoded.
        char chunk[MaxChunk];
        const qint64 got = m_device.read(chunk, m_chunk);
        m_chunk = std::min(m_chunk * 2, MaxChunk);
        if (got < 0)
            throw TestFileError(m_path, QStringLiteral("файл тесту не вдалося прочитати"));
        if (got == 0)
            return false;
        // Windows-1251 is one byte a character, so a chunk never splits a character.
        m_buffer = decodeCodePage(QByteArrayView(chunk, got));
        m_pos = 0;
        return !m_buffer.isEmpty();
    }

    QIODevice &m_device;
    const QString &m_path;
    static constexpr qint64 MaxChunk = 16384;
    qint64 m_chunk = 512;
    QString m_buffer;
    qsizetype m_pos = 0;
};

bool isDelimiter(int c)
{
    return c == ',' || c == '\r' || c == '\n';
}

// Moves past the comma or line end that closes a field, and past anything a stray quote
// left in front of it.
void skipToNextField(CharStream &in)
{
    for (int c = in.peek(); c != CharStream::End; c = in.peek()) {
        if (c == ',') {
            in.advance();
            return;
        }
        if (in.skipLineEnd())
            return;
        in.advance();
    }
}

QString readField(CharStream &in, bool last)
{
    QString text;
    if (in.peek() == '"') {
        in.advance();
        for (int c = in.peek(); c != CharStream::End && c != '"'; c = in.peek()) {
            text.append(QChar(c));
            in.advance();
        }
        if (in.peek() == '"')
            in.advance();
        if (!last)
            skipToNextField(in);
        return text;
    }
    for (int c = in.peek(); c != CharStream::End && !isDelimiter(c); c = in.peek()) {
        text.append(QChar(c));
        in.advance();
    }
    if (!last && in.peek() == ',')
        in.advance();
    else if (!last)
        in.skipLineEnd();
    return text;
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

// `failure` is the system's cause, taken right after the failure: Qt reports a refused open
// as a plain OpenError, with no word of the permission behind it.
QString writeFailureReason(const QFileDevice &file, const QString &path, FileFailure failure)
{
    QString reason;
    if (QFileInfo(path).isDir())
        reason = QStringLiteral("на місці файлу тесту стоїть папка, тест не записано");
    else if (failure == FileFailure::NoPermission || file.error() == QFileDevice::PermissionsError)
        reason = QStringLiteral("немає дозволу на запис у цю папку, тест не записано");
    else if (failure == FileFailure::NoSpace || file.error() == QFileDevice::ResourceError)
        reason = QStringLiteral("не вистачає місця на диску, тест не записано");
    else
        reason = QStringLiteral("тест не вдалося записати у файл");
    // The system's own words, for whoever helps the teacher find the cause.
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        reason += QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
    return reason;
}

} // namespace

TestFileError::TestFileError(QString path, QString reason)
    : m_path(std::move(path)), m_reason(std::move(reason)), m_what(message().toUtf8())
{
}

QString TestFileError::message() const
{
    return m_path + QStringLiteral(": ") + m_reason;
}

QString testFilePath(const QString &folder)
{
    // One kind of separator throughout, as the system writes paths to the teacher.
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + fileName());
}

QStringList readTestEntries(QIODevice &device, const QString &path)
{
    CharStream in(device, path);
    QStringList entries;
    entries.reserve(TestEntryCount);
    for (int n = 1; n <= TestEntryCount; ++n) {
        while (in.peek() == ' ')
            in.advance();
        if (in.peek() == CharStream::End)
            throw TestFileError(path,
                                QStringLiteral("файл тесту закінчується перед записом %1 "
                                               "(потрібно %2 записи)")
                                        .arg(n)
                                        .arg(TestEntryCount));
        entries.append(readField(in, n == TestEntryCount));
    }
    return entries;
}

QStringList readTestFile(const QString &folder)
{
    const QString path = testFilePath(folder);
    const QFileInfo info(path);
    if (!info.exists())
        throw TestFileError(path, QStringLiteral("файл тесту не знайдено"));
    if (info.isDir())
        throw TestFileError(path, QStringLiteral("на місці файлу тесту стоїть папка"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TestFileError(path, file.error() == QFileDevice::PermissionsError
                                          ? QStringLiteral("немає дозволу читати файл тесту")
                                          : QStringLiteral("файл тесту не вдалося відкрити"));
    }
    return readTestEntries(file, path);
}

bool erasesSavedTest(const QString &folder, const QStringList &entries)
{
    const auto holdsText = [](const QStringList &texts) {
        return std::any_of(texts.cbegin(), texts.cend(),
                           [](const QString &text) { return !text.isEmpty(); });
    };
    if (holdsText(entries))
        return false;
    const QFileInfo info(testFilePath(folder));
    if (!info.isFile() || info.size() == 0)
        return false;
    try {
        return holdsText(readTestFile(folder));
    } catch (const TestFileError &) {
        // Not a test the player could read, yet it may be the teacher's work all the same.
        return true;
    }
}

QByteArray encodeTestFile(const QStringList &entries)
{
    Q_ASSERT(entries.size() == TestEntryCount);
    QByteArray out;
    for (const QString &entry : entries) {
        QString text = entry.normalized(QString::NormalizationForm_C);
        // The Ukrainian apostrophe has no byte of its own; the typographic one looks the same.
        text.replace(QChar(0x02BC), QChar(0x2019));
        text = withUkrainianQuotes(text);

        out += '"';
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
            out += byte < 0 ? '?' : char(byte);
        }
        out += "\"\r\n";
    }
    return out;
}

void writeTestFile(const QString &folder, const QStringList &entries)
{
    const QString path = testFilePath(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const FileFailure failure = lastFileFailure();
        throw TestFileError(path, writeFailureReason(file, path, failure));
    }
    const QByteArray bytes = encodeTestFile(entries);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const FileFailure failure = lastFileFailure();
        throw TestFileError(path, writeFailureReason(file, path, failure));
    }
}

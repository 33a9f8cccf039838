// libFuzzer target for the test-file reader: any bytes either give 24 entries or the reader's
// error, and the reader stops once it has the 24th field.
#include <testfile.h>

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>

namespace {

// The fuzzed bytes followed by an endless run of quoted records, so that every input has a
// 24th field somewhere; remembers how far it was read.
class EndlessTail : public QIODevice
{
public:
    explicit EndlessTail(QByteArray head) : m_head(std::move(head)) { open(ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 served() const { return m_served; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        static const char Record[] = "\"x\"\r\n";
        for (qint64 i = 0; i < maxSize; ++i, ++m_served)
            data[i] = m_served < m_head.size() ? m_head.at(m_served)
                                               : Record[(m_served - m_head.size()) % 5];
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_served = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    try {
        if (readTestEntries(buffer, QStringLiteral("fuzz")).size() != TestEntryCount)
            std::abort();
    } catch (const TestFileError &error) {
        if (error.reason().isEmpty())
            std::abort();
    }

    // With the tail every input holds 24 fields within 24 short records of its end; reading
    // far beyond that means the reader did not stop.
    EndlessTail endless(bytes);
    if (readTestEntries(endless, QStringLiteral("fuzz")).size() != TestEntryCount)
        std::abort();
    if (endless.served() > bytes.size() + 24 * 5 + 64 * 1024)
        std::abort();
    return 0;
}

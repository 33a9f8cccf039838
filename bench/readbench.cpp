// SPDX-License-Identifier: GPL-3.0-or-later
// Times readTestFile on a test of the 24 records alone and on the same records followed by
// 200 MB of further lines (the reader stops after the 24th field, so the two should cost alike),
// and on a test whose 24 halves fill the 4 MB the reader takes at most. Beside the last, the
// yardstick no reader can beat: making 24 texts of the same lengths in fresh memory, which the
// system hands over a page at a time.

#include "stats.h"

#include <testfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <chrono>
#include <utility>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Runs = 30;
constexpr int WarmupRuns = 3;
constexpr qint64 PaddingBytes = 200'000'000;
// A middle size for the table: equal times for it and for the 200 MB show that the cost does
// not grow with the file.
constexpr qint64 SmallPaddingBytes = 1'000'000;

// 24 halves of Ukrainian text, commas and blanks in it, that together fill the 4 MB the reader
// reads before it gives up: the most text a test can bring.
QStringList fullSentences()
{
    constexpr qint64 MaxTestBytes = 4 * 1024 * 1024;
    // Each record is its text and two quotes, CR and LF.
    const qsizetype length = MaxTestBytes / TestEntryCount - 4;
    const QString words = QStringLiteral("Їжачок згорнувся в клубок, і ґедзь полетів геть; ");
    QStringList entries;
    for (int n = 0; n < TestEntryCount; ++n)
        entries << words.repeated(int(length / words.size()) + 1).left(length);
    return entries;
}

QStringList sentences()
{
    QStringList entries;
    for (int k = 1; k <= TestEntryCount / 2; ++k)
        entries << QStringLiteral("Речення номер %1 починається тут,").arg(k)
                << QStringLiteral("а закінчується ось тут, і ґудзик, і їжак, і єнот.");
    return entries;
}

// Appends whole lines in the test's own record format until the file has grown by at least
// `bytes`. Written a megabyte at a time.
bool appendLines(const QString &path, qint64 bytes)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray line = encoder.encode(
            QStringLiteral("\"Цей рядок іде після двадцяти чотирьох записів тесту\"\r\n"));
    const QByteArray block = line.repeated(int(1'000'000 / line.size()) + 1);
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return false;
    for (qint64 written = 0; written < bytes; written += block.size())
        if (file.write(block) != block.size())
            return false;
    return file.flush();
}

struct Sample
{
    QString folder;
    QStringList expected;
    std::vector<double> us;
    bool sameEntries = true;
};

void readOnce(Sample &sample, bool timed)
{
    const QStringList &expected = sample.expected;
    const auto start = Clock::now();
    const QStringList entries = readTestFile(sample.folder);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (timed)
        sample.us.push_back(us);
    sample.sameEntries = sample.sameEntries && entries == expected;
}

// Makes texts as long as `expected`'s, each filled with one character, as a reader must fill the
// memory of the texts it returns.
void fillOnce(const QStringList &expected, std::vector<double> &us)
{
    const auto start = Clock::now();
    QStringList texts;
    for (const QString &text : expected)
        texts << QString(text.size(), QLatin1Char('x'));
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
}

} // namespace

int main()
{
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "readbench: cannot make a temporary folder\n");
        return 1;
    }
    const QStringList entries = sentences();
    Sample records{root.filePath(QStringLiteral("records")), entries, {}, true};
    Sample megabyte{root.filePath(QStringLiteral("megabyte")), entries, {}, true};
    Sample padded{root.filePath(QStringLiteral("padded")), entries, {}, true};
    Sample full{root.filePath(QStringLiteral("full")), fullSentences(), {}, true};
    std::vector<double> fresh;
    std::vector<double> warmup;
    try {
        for (const Sample *sample : {&records, &megabyte, &padded, &full}) {
            QDir().mkpath(sample->folder);
            writeTestFile(sample->folder, sample->expected);
        }
        for (const auto &[sample, bytes] : {std::pair(&megabyte, SmallPaddingBytes),
                                            std::pair(&padded, PaddingBytes)}) {
            if (!appendLines(testFilePath(sample->folder), bytes)) {
                std::fprintf(stderr, "readbench: cannot write %s\n",
                             qPrintable(testFilePath(sample->folder)));
                return 1;
            }
        }

        for (int run = 0; run < WarmupRuns + Runs; ++run) {
            // In turns, so that a change in the machine's load falls on all alike.
            for (Sample *sample : {&records, &megabyte, &padded, &full})
                readOnce(*sample, run >= WarmupRuns);
            fillOnce(full.expected, run >= WarmupRuns ? fresh : warmup);
        }
    } catch (const TestFileError &error) {
        std::fprintf(stderr, "readbench: %s\n", error.what());
        return 1;
    }

    std::printf("Reading the test with readTestFile: %d runs each, taking turns, after %d warm-up runs\n\n", Runs,
                WarmupRuns);
    std::printf("%-22s %14s %10s %10s %10s\n", "file", "bytes", "median us", "min us", "entries");
    for (const auto &[sample, name] : {std::pair(&records, "24 records"),
                                       std::pair(&megabyte, "24 records + 1 MB"),
                                       std::pair(&padded, "24 records + 200 MB"),
                                       std::pair(&full, "24 halves of 4 MB")}) {
        std::printf("%-22s %14lld %10.1f %10.1f %10s\n", name,
                    static_cast<long long>(QFileInfo(testFilePath(sample->folder)).size()),
                    bench::median(sample->us), bench::percentile(sample->us, 0),
                    sample->sameEntries ? "as written" : "DIFFER");
    }
    std::printf("%-22s %14s %10.1f %10.1f\n", "24 fresh texts as long", "",
                bench::median(fresh), bench::percentile(fresh, 0));
    std::printf("\n");
    const double recordsMedian = bench::median(records.us);
    const double paddedMedian = bench::median(padded.us);
    std::printf("read_median_us records=%.1f with_200mb=%.1f ratio=%.2f full_4mb=%.1f\n", recordsMedian,
                paddedMedian, bench::ratio(paddedMedian, recordsMedian), bench::median(full.us));
    std::printf("read_min_us records=%.1f with_200mb=%.1f full_4mb=%.1f\n", bench::percentile(records.us, 0),
                bench::percentile(padded.us, 0), bench::percentile(full.us, 0));
    std::printf("fresh_texts_us median=%.1f min=%.1f full_4mb_ratio=%.2f\n", bench::median(fresh),
                bench::percentile(fresh, 0), bench::ratio(bench::median(full.us), bench::median(fresh)));
    return 0;
}

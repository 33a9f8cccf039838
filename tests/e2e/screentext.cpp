// SPDX-License-Identifier: GPL-3.0-or-later
#include "screentext.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <numeric>

namespace {

struct Run
{
    int top;
    int bottom;
};

// The letters and digits of a text as a reader of print tells them apart.
QString letters(const QString &text)
{
    // Latin letters that the Cyrillic ones look like, and a letter the model mostly misses.
    static const QHash<QChar, QChar> lookAlike = {
        {u'a', u'а'}, {u'c', u'с'}, {u'e', u'е'}, {u'h', u'н'}, {u'i', u'і'}, {u'k', u'к'},
        {u'm', u'м'}, {u'o', u'о'}, {u'p', u'р'}, {u't', u'т'}, {u'x', u'х'}, {u'y', u'у'},
        {u'ґ', u'г'},
    };
    QString kept;
    for (const QChar c : text.toLower())
        if (c.isLetterOrNumber())
            kept += lookAlike.value(c, c);
    return kept;
}

int editDistance(const QString &a, const QString &b)
{
    QList<int> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

QList<QRect> inkLines(const QImage &image, const QRect &area, const Ink &ink, int count)
{
    const QRect inside = area.intersected(image.rect());
    QList<Run> runs;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool inked = false;
        for (int x = inside.left(); x <= inside.right() && !inked; ++x)
            inked = ink(image.pixelColor(x, y));
        if (!inked)
            continue;
        if (!runs.isEmpty() && runs.last().bottom == y - 1)
            runs.last().bottom = y;
        else
            runs.append({y, y});
    }
    while (runs.size() > count) {
        qsizetype nearest = 1;
        for (qsizetype i = 2; i < runs.size(); ++i)
            if (runs[i].top - runs[i - 1].bottom < runs[nearest].top - runs[nearest - 1].bottom)
                nearest = i;
        runs[nearest - 1].bottom = runs[nearest].bottom;
        runs.removeAt(nearest);
    }
    QList<QRect> lines;
    for (const Run &run : runs) {
        QRect line;
        for (int y = run.top; y <= run.bottom; ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (ink(image.pixelColor(x, y)))
                    line |= QRect(x, y, 1, 1);
        lines.append(line);
    }
    return lines;
}

QString readLine(const QImage &image, const QRect &area, const Ink &ink)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return QString();
    QImage mask(inside.size(), QImage::Format_Grayscale8);
    mask.fill(255);
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            if (ink(image.pixelColor(inside.left() + x, inside.top() + y)))
                mask.setPixel(x, y, qRgb(0, 0, 0));
    // The model reads best letters some 30 pixels high, on a white margin.
    const int factor = std::max(1, 60 / std::max(1, inside.height()));
    mask = mask.scaled(mask.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage page(mask.size() + QSize(40, 40), QImage::Format_Grayscale8);
    page.fill(255);
    for (int y = 0; y < mask.height(); ++y)
        std::copy_n(mask.constScanLine(y), mask.width(), page.scanLine(y + 20) + 20);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("line.png"));
    if (!folder.isValid() || !page.save(path))
        return QString();
    QProcess tesseract;
    tesseract.start(QStringLiteral("tesseract"),
                    {path, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("ukr"),
                     QStringLiteral("--psm"), QStringLiteral("7")});
    if (!tesseract.waitForFinished(30000)) {
        tesseract.kill();
        tesseract.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(tesseract.readAllStandardOutput()).simplified();
}

int readingDistance(const QString &read, const QString &expected)
{
    return editDistance(letters(read), letters(expected));
}

QList<int> matchReadings(const QStringList &readings, const QStringList &expected)
{
    struct Pair
    {
        int distance;
        int reading;
        int text;
    };
    QList<Pair> pairs;
    for (int r = 0; r < readings.size(); ++r)
        for (int t = 0; t < expected.size(); ++t)
            pairs.append({readingDistance(readings[r], expected[t]), r, t});
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.distance < b.distance; });
    QList<int> matched(readings.size(), -1);
    QList<bool> taken(expected.size(), false);
    for (const Pair &pair : pairs) {
        if (matched[pair.reading] >= 0 || taken[pair.text] || pair.distance * 3 > letters(expected[pair.text]).size())
            continue;
        matched[pair.reading] = pair.text;
        taken[pair.text] = true;
    }
    return matched;
}

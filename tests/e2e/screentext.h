// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// Reading a screenshot as a sighted pupil reads the screen, where no accessibility tree tells
// what is where (a Windows program under Wine): lines of text found by their colour, and read
// by tesseract's Ukrainian model.

// Whether a pixel belongs to the text being looked for.
using Ink = std::function<bool(const QColor &)>;

// The lines of text in ink within an area, top to bottom: runs of screen rows holding ink, the
// runs nearest each other merged (the dots of ї, a comma's tail) until no more than `count`
// remain, each cut to its ink.
QList<QRect> inkLines(const QImage &image, const QRect &area, const Ink &ink, int count);

// The one line of text that the ink within an area shows, black on white to tesseract; empty
// when tesseract cannot be run.
QString readLine(const QImage &image, const QRect &area, const Ink &ink);

// How many letters one would have to change to make a reading into the expected text, counting
// only letters and digits and not what a reader of print confuses: case, ґ and г, Latin letters
// that look like Cyrillic ones.
int readingDistance(const QString &read, const QString &expected);

// For each reading, the index of the expected text it was read from, each expected text taken
// once, the closest pairs first; -1 where a reading is nothing like any text left (further than
// a third of the text's letters).
QList<int> matchReadings(const QStringList &readings, const QStringList &expected);

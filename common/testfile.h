// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <exception>

class QIODevice;

// The test is always this many entries: the beginning and the ending of twelve sentences.
constexpr int TestEntryCount = 24;

// A test file that cannot be read or written; carries the file's full path and a reason a
// teacher can read.
class TestFileError : public std::exception
{
public:
    TestFileError(QString path, QString reason);

    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }
    // The reason, then the path on a line of its own: for a message box and for standard error.
    QString message() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_path;
    QString m_reason;
    QByteArray m_what;
};

// Full name of the test file in the given program folder.
QString testFilePath(const QString &folder);

// Reads the 24 entries of the test in the given folder; throws TestFileError.
QStringList readTestFile(const QString &folder);

// Reads the 24 entries of a test file named by its full path, wherever it lies; throws
// TestFileError. Neither reader goes through a link that another user made.
QStringList readTestFileAt(const QString &path);

// Reads, as readTestFileAt does, a test that the teacher opens in the editor to mend it (Ctrl+O,
// a dropped file); its errors name the editor's next step instead of the game's.
QStringList readTestFileForEditing(const QString &path);

// Parses 24 entries from an open device and stops right after the 24th; `path` only names the
// source in errors. Throws TestFileError.
QStringList readTestEntries(QIODevice &device, const QString &path);

// As readTestEntries, for a test that came another way than a file beside the game (a link, a
// web site), with that place's own reasons and next steps: one cut short fails with
// `whenShort`, with %1 for the parts read and %2 for all of them, one too large to be a test
// with `whenTooLarge`.
QStringList readTestEntries(QIODevice &device, const QString &path, const QString &whenShort,
                            const QString &whenTooLarge);

// Writes the 24 entries as the test of the given folder, replacing an earlier test only once
// the new one is complete and keeping how it was shared; throws TestFileError. Writes through a
// link only when the saving user or root made it, and every link after it.
void writeTestFile(const QString &folder, const QStringList &entries);

// Whether all the entries are empty: a test with no text at all.
bool isEmptyTest(const QStringList &entries);

// Whether writing these entries would put an empty test in place of the one saved in the
// folder: all 24 are empty, and the saved file holds text, or is not empty but cannot be read
// as a test. No file, a folder in the file's place or an empty saved test give false.
bool erasesSavedTest(const QString &folder, const QStringList &entries);

// The bytes of a test file holding these 24 entries: each in NFC, U+02BC as U+2019, every
// straight double quote as « or », and what Windows-1251 lacks as '?'; in Windows-1251, or in
// UTF-8 where those bytes would also be valid UTF-8 and so read as such.
QByteArray encodeTestFile(const QStringList &entries);

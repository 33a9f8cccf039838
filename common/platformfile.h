// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Why the system refused a file operation, as far as a teacher needs to know.
enum class FileFailure {
    None,
    Other,
    NotFound,
    // A pipe, a device or anything else that is not a plain file on a disk.
    NotRegular,
    // The folder (or the whole disk) cannot be written or read by this user.
    NoPermission,
    ReadOnlyFile,
    // The file belongs to another user, who has not let this one change it.
    OtherOwner,
    // A symbolic link on the way to the file was made by another user (not root), so following
    // it would let that user choose which file is written or shown.
    OtherUsersLink,
    // Another program holds the file open or locked.
    InUse,
    NoSpace,
};

// How a file operation ended: its cause, and the system's own words for whoever helps.
struct FileOutcome
{
    FileFailure failure = FileFailure::None;
    QString systemText;
    // The name of the other user's link (OtherUsersLink), or of the file's owner (OtherOwner).
    QString subject;
    // Whether, by the time a save failed, something else had put another file in its place.
    bool replacedMeanwhile = false;

    bool ok() const { return failure == FileFailure::None; }
};

// Puts `bytes` in place of the file at `path` in one step, once every byte is written and synced
// to the disk, keeping the old file's sharing (mode, group, ACL and extended attributes; the
// security descriptor and attributes on Windows) where the user may set it. Follows a symbolic
// link only when it and every link after it belong to this user or to root. On failure the
// file at `path` is as it was (unless another save replaced it meanwhile, as the outcome says)
// and the save leaves nothing behind. Removes what earlier saves that were killed half-way
// left in the folder, never what a live save still holds. Each platform has its own build.
FileOutcome replaceFileDurably(const QString &path, const QByteArray &bytes);

// Opens the file at `path` for reading without waiting on it, if it is a plain file on a disk
// reached through no other user's link.
FileOutcome openRegularFile(const QString &path, QFile &file);

// The name of the file a save writes before it takes the place of `finalName` (a file name
// without folder): hidden where a leading dot hides a file, with `tag` to tell saves apart.
inline QString unfinishedSaveName(const QString &finalName, const QString &tag)
{
    return QLatin1Char('.') + finalName + QLatin1Char('.') + tag + QStringLiteral(".new");
}

// Whether `name` is what some save to `finalName` writes before it is done.
inline bool isUnfinishedSave(const QString &name, const QString &finalName)
{
    const QString start = QLatin1Char('.') + finalName + QLatin1Char('.');
    return name.size() > start.size() + 4 && name.startsWith(start)
            && name.endsWith(QStringLiteral(".new"));
}

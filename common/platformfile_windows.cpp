// SPDX-License-Identifier: GPL-3.0-or-later
#include "platformfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <aclapi.h>

// Older MinGW headers lack it.
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif

namespace {

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The outcome of the call that failed last; read it before anything else runs.
FileOutcome failed()
{
    const DWORD error = GetLastError();
    FileOutcome outcome;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        outcome.failure = FileFailure::NotFound;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        outcome.failure = FileFailure::NoPermission;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        outcome.failure = FileFailure::InUse;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_QUOTA_EXCEEDED:
    case ERROR_FILE_TOO_LARGE:
        outcome.failure = FileFailure::NoSpace;
        break;
    default:
        outcome.failure = FileFailure::Other;
        break;
    }
    outcome.systemText = qt_error_string(int(error));
    return outcome;
}

// A save keeps what it writes open without sharing until it has taken the test's place, so
// only what a killed save left can be deleted.
void removeUnfinishedSaves(const QString &folder, const QString &finalName)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (isUnfinishedSave(name, finalName))
            DeleteFileW(wide(QDir(folder).filePath(name)).c_str());
    }
}

bool writeAll(HANDLE file, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        DWORD wrote = 0;
        if (!WriteFile(file, data, chunk, &wrote, nullptr))
            return false;
        if (wrote == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += wrote;
        left -= wrote;
    }
    return true;
}

// What the file system tells apart about a file: whether it is there, and when and how much was
// last written to it.
struct Snapshot
{
    bool exists = false;
    WIN32_FILE_ATTRIBUTE_DATA data{};
};

Snapshot snapshotOf(const std::wstring &path)
{
    Snapshot snapshot;
    snapshot.exists = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &snapshot.data);
    return snapshot;
}

bool isSame(const Snapshot &one, const Snapshot &other)
{
    return one.exists == other.exists
            && (!one.exists
                || (CompareFileTime(&one.data.ftLastWriteTime, &other.data.ftLastWriteTime) == 0
                    && one.data.nFileSizeLow == other.data.nFileSizeLow
                    && one.data.nFileSizeHigh == other.data.nFileSizeHigh));
}

// Gives the new file what shares the old one: its access list (with whether it takes what the
// folder passes on) and its attributes, such as hidden. The owner stays the user who saves, as
// only an administrator may give a file away.
bool keepSharing(const std::wstring &oldPath, DWORD attributes, HANDLE file)
{
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD read = GetNamedSecurityInfoW(oldPath.c_str(), SE_FILE_OBJECT,
                                             DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                             &access, nullptr, &descriptor);
    if (read == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        GetSecurityDescriptorControl(descriptor, &control, &revision);
        const SECURITY_INFORMATION inheritance = (control & SE_DACL_PROTECTED)
                ? PROTECTED_DACL_SECURITY_INFORMATION
                : UNPROTECTED_DACL_SECURITY_INFORMATION;
        const DWORD written = SetSecurityInfo(file, SE_FILE_OBJECT,
                                              DACL_SECURITY_INFORMATION | inheritance, nullptr,
                                              nullptr, access, nullptr);
        LocalFree(descriptor);
        if (written != ERROR_SUCCESS) {
            SetLastError(written);
            return false;
        }
    }
    // Read-only is refused before, and compression or encryption a plain write cannot give.
    const DWORD kept = attributes
            & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
               | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = kept ? kept : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

// Writes `bytes` to a new hidden file beside the test, then moves it into the test's place.
FileOutcome writeAndMove(const QString &folder, const QString &finalName,
                         const std::wstring &finalPath, const QByteArray &bytes,
                         const Snapshot &old)
{
    // Another save that starts just as this one closes its file may take it for a leftover and
    // delete it; this save then writes its test once more under another name.
    for (int round = 0; round < 3; ++round) {
        std::wstring tempPath;
        HANDLE file = INVALID_HANDLE_VALUE;
        for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
            const QString tag = QString::number(QRandomGenerator::global()->generate(), 36);
            tempPath = wide(QDir(folder).filePath(unfinishedSaveName(finalName, tag)));
            file = CreateFileW(tempPath.c_str(), GENERIC_WRITE | WRITE_DAC | READ_CONTROL, 0,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                return failed();
        }
        if (file == INVALID_HANDLE_VALUE)
            return failed();

        if ((old.exists && !keepSharing(finalPath, old.data.dwFileAttributes, file))
            || !writeAll(file, bytes) || !FlushFileBuffers(file)) {
            const FileOutcome outcome = failed();
            CloseHandle(file);
            DeleteFileW(tempPath.c_str());
            return outcome;
        }
        if (!CloseHandle(file)) {
            const FileOutcome outcome = failed();
            DeleteFileW(tempPath.c_str());
            return outcome;
        }
        if (MoveFileExW(tempPath.c_str(), finalPath.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND
            && GetFileAttributesW(tempPath.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        SetLastError(error);
        FileOutcome outcome = failed();
        // The folder took the new file and the old one is not read-only, so a refusal here
        // means another program holds the test open.
        if (outcome.failure == FileFailure::NoPermission)
            outcome.failure = FileFailure::InUse;
        DeleteFileW(tempPath.c_str());
        return outcome;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return failed();
}

} // namespace

FileOutcome replaceFileDurably(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const std::wstring finalPath = wide(path);

    const DWORD attributes = GetFileAttributesW(finalPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        FileOutcome outcome = failed();
        outcome.failure = FileFailure::ReadOnlyFile;
        return outcome;
    }

    const Snapshot before = snapshotOf(finalPath);
    removeUnfinishedSaves(folder, target.fileName());

    FileOutcome outcome = writeAndMove(folder, target.fileName(), finalPath, bytes, before);
    if (!outcome.ok())
        outcome.replacedMeanwhile = !isSame(before, snapshotOf(finalPath));
    return outcome;
}

FileOutcome openRegularFile(const QString &path, QFile &file)
{
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failed();
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return {FileFailure::NotRegular, QString()};
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return {FileFailure::Other, QString()};
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return {FileFailure::Other, file.errorString()};
    }
    return {};
}

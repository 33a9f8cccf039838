#include "platformfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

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

    removeUnfinishedSaves(folder, target.fileName());

    std::wstring tempPath;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        const QString tag = QString::number(QRandomGenerator::global()->generate(), 36);
        tempPath = wide(QDir(folder).filePath(unfinishedSaveName(target.fileName(), tag)));
        file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return failed();
    }
    if (file == INVALID_HANDLE_VALUE)
        return failed();

    if (!writeAll(file, bytes) || !FlushFileBuffers(file)) {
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
    if (!MoveFileExW(tempPath.c_str(), finalPath.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        FileOutcome outcome = failed();
        // The folder took the new file and the old one is not read-only, so a refusal here
        // means another program holds the test open.
        if (outcome.failure == FileFailure::NoPermission)
            outcome.failure = FileFailure::InUse;
        DeleteFileW(tempPath.c_str());
        return outcome;
    }
    return {};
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

#include "platformfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The outcome of the call that failed last, from errno; read it before anything else runs.
FileOutcome failed()
{
    const int error = errno;
    FileOutcome outcome;
    switch (error) {
    case ENOENT:
        outcome.failure = FileFailure::NotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        outcome.failure = FileFailure::NoPermission;
        break;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        outcome.failure = FileFailure::InUse;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        outcome.failure = FileFailure::NoSpace;
        break;
    default:
        outcome.failure = FileFailure::Other;
        break;
    }
    outcome.systemText = qt_error_string(error);
    return outcome;
}

// A save holds a lock on what it writes until that has taken the test's place, so a file that
// can be locked belongs to a save that was killed.
void removeUnfinishedSaves(const QString &folder, const QString &finalName)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isUnfinishedSave(name, finalName))
            continue;
        const QByteArray path = encoded(QDir(folder).filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info{};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, data, size_t(left));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A write that takes nothing without an error is a full disk all the same.
            if (wrote == 0)
                errno = ENOSPC;
            return false;
        }
        data += wrote;
        left -= wrote;
    }
    return true;
}

// Makes the new name reach the disk too; a folder that cannot be synced is no failure, since
// the test itself is already whole in its place.
void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileOutcome replaceFileDurably(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QByteArray finalPath = encoded(path);

    struct stat existing{};
    const bool exists = ::stat(finalPath.constData(), &existing) == 0;
    // Rename would replace a file that the teacher made read-only; that is a refusal to honour.
    if (exists && ::faccessat(AT_FDCWD, finalPath.constData(), W_OK, AT_EACCESS) != 0
        && errno == EACCES) {
        FileOutcome outcome = failed();
        outcome.failure = FileFailure::ReadOnlyFile;
        return outcome;
    }

    removeUnfinishedSaves(folder, target.fileName());

    QByteArray tempPath;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const QString tag = QString::number(QRandomGenerator::global()->generate(), 36);
        tempPath = encoded(QDir(folder).filePath(unfinishedSaveName(target.fileName(), tag)));
        fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed();
    }
    if (fd < 0)
        return failed();

    FileOutcome outcome;
    // The lock first, so that no other save takes this file for a leftover.
    if (::flock(fd, LOCK_EX) != 0 || (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        || !writeAll(fd, bytes) || ::fdatasync(fd) != 0
        || ::rename(tempPath.constData(), finalPath.constData()) != 0) {
        outcome = failed();
        ::unlink(tempPath.constData());
        ::close(fd);
        return outcome;
    }
    // Every byte is on the disk and in its place; what close says can no longer change that.
    ::close(fd);
    syncFolder(folder);
    return outcome;
}

FileOutcome openRegularFile(const QString &path, QFile &file)
{
    // Without O_NONBLOCK a pipe by the test's name would hold the program here for good.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed();
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        const FileOutcome outcome = failed();
        ::close(fd);
        return outcome;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {FileFailure::NotRegular, QString()};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {FileFailure::Other, file.errorString()};
    }
    return {};
}

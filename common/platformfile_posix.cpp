// SPDX-License-Identifier: GPL-3.0-or-later
#include "platformfile.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Calls `call` again for as long as a signal interrupts it before it has done anything.
template<typename Call>
auto uninterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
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

// A file descriptor that closes itself.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) { }
    ~Descriptor() { reset(); }
    Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) { }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

#ifdef O_PATH
// A folder on the way is held without reading it, so that one the user may only pass through
// (mode --x) can be passed as the system passes it.
constexpr int PassFlags = O_PATH | O_CLOEXEC;
#else
constexpr int PassFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

// Whose links may aim this user's saves and games: the user's own, and root's (the system's).
bool trusted(const struct stat &link)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

bool isSameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether `name` in `folder` is still the file open as `fd`.
bool stillNamed(int fd, int folder, const char *name)
{
    struct stat open{}, named{};
    return ::fstat(fd, &open) == 0
            && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0
            && isSameFile(open, named);
}

// Where a path leads once its links are followed: the folder that holds its last name, held
// open so that no folder on the way can be swapped for another afterwards, and that name.
struct Place
{
    Descriptor folder;
    QByteArray name;
    FileOutcome outcome;
};

QList<QByteArray> namesOf(const QByteArray &path)
{
    QList<QByteArray> names;
    for (const QByteArray &name : path.split('/')) {
        if (!name.isEmpty() && name != ".")
            names.append(name);
    }
    return names;
}

// Follows `path` a name at a time, as the system would, but stops at a link that another user
// made: in a folder others may write, such a link would let them choose which of this user's
// files a save replaces or a game shows. Every link is checked, its target's included.
Place resolve(const QByteArray &path)
{
    Place place;
    const auto start = [&place](const QByteArray &from) {
        const bool root = from.startsWith('/');
        place.folder.reset(uninterrupted(
                [&] { return ::open(root ? "/" : ".", PassFlags | O_DIRECTORY); }));
        if (!place.folder.isOpen())
            place.outcome = failed();
        return place.folder.isOpen();
    };
    if (!start(path))
        return place;
    QList<QByteArray> names = namesOf(path);
    int links = 0;
    while (!names.isEmpty()) {
        const QByteArray name = names.takeFirst();
        const bool last = names.isEmpty();
        // The entry itself is held, so that what is checked is what is followed.
        Descriptor entry(uninterrupted([&] {
            return ::openat(place.folder.get(), name.constData(), PassFlags | O_NOFOLLOW);
        }));
        struct stat info{};
        if (!entry.isOpen() && last && errno == ENOENT) {
            place.name = name;
            return place;
        }
        if (!entry.isOpen()) {
            // Without O_PATH a link cannot be opened; it is then looked at by its name.
            if (errno != ELOOP
                || ::fstatat(place.folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW)
                        != 0) {
                place.outcome = failed();
                return place;
            }
        } else if (::fstat(entry.get(), &info) != 0) {
            place.outcome = failed();
            return place;
        }
        if (S_ISLNK(info.st_mode)) {
            if (!trusted(info)) {
                place.outcome.failure = FileFailure::OtherUsersLink;
                place.outcome.subject = QFile::decodeName(name);
                return place;
            }
            if (++links > 40) {
                errno = ELOOP;
                place.outcome = failed();
                return place;
            }
            QByteArray target(PATH_MAX, '\0');
            const ssize_t size = entry.isOpen()
                    ? ::readlinkat(entry.get(), "", target.data(), size_t(target.size()))
                    : ::readlinkat(place.folder.get(), name.constData(), target.data(),
                                   size_t(target.size()));
            if (size < 0 || size >= target.size()) {
                if (size >= 0)
                    errno = ENAMETOOLONG;
                place.outcome = failed();
                return place;
            }
            target.resize(size);
            if (target.startsWith('/') && !start(target))
                return place;
            names = namesOf(target) + names;
            continue;
        }
        if (last) {
            place.name = name;
            return place;
        }
        if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            place.outcome = failed();
            return place;
        }
        if (entry.isOpen()) {
            place.folder = std::move(entry);
        } else {
            place.folder.reset(uninterrupted([&] {
                return ::openat(place.folder.get(), name.constData(),
                                PassFlags | O_DIRECTORY | O_NOFOLLOW);
            }));
            if (!place.folder.isOpen()) {
                place.outcome = failed();
                return place;
            }
        }
    }
    // The path names a folder ("/", "..", a link to a folder): nothing in it to open.
    place.name = ".";
    return place;
}

// A save holds a lock on what it writes until that has taken the test's place, so a file that
// can be locked belongs to a save that was killed. A file is removed only while this save
// holds its lock and it still bears the name.
void removeUnfinishedSaves(int folder, const QString &finalName)
{
    const int listing = uninterrupted(
            [&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (listing < 0)
        return;
    DIR *entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(entries)) {
        if (isUnfinishedSave(QFile::decodeName(entry->d_name), finalName))
            names.append(entry->d_name);
    }
    ::closedir(entries);
    for (const QByteArray &name : names) {
        const Descriptor file(uninterrupted([&] {
            return ::openat(folder, name.constData(),
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        }));
        struct stat info{};
        if (file.isOpen() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)
            && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0
            && stillNamed(file.get(), folder, name.constData()))
            ::unlinkat(folder, name.constData(), 0);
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

// Whether an attribute may be left behind: one this user may not set (security.*, trusted.*)
// or that this file system cannot hold.
bool mayGoWithout(int error)
{
    return error == EPERM || error == EACCES || error == ENOTSUP || error == EOPNOTSUPP;
}

#ifdef __linux__
// The old file's extended attributes onto the new one; the ACL among them, since the system
// keeps it as system.posix_acl_access. One the new file took from its folder (a default ACL)
// and the old one lacked goes, so that the file is shared as it was.
bool copyAttributes(int from, int to)
{
    const ssize_t listSize = ::flistxattr(from, nullptr, 0);
    if (listSize < 0)
        return mayGoWithout(errno);
    QByteArray list(listSize, '\0');
    const ssize_t listed = ::flistxattr(from, list.data(), size_t(list.size()));
    if (listed < 0)
        return mayGoWithout(errno);
    list.resize(listed);
    const QList<QByteArray> names = list.split('\0');
    for (const QByteArray &name : names) {
        if (name.isEmpty())
            continue;
        const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(size, '\0');
        const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (got < 0)
            continue;
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) != 0
            && !mayGoWithout(errno))
            return false;
    }
    for (const char *acl : {"system.posix_acl_access", "system.posix_acl_default"}) {
        if (!names.contains(acl) && ::fremovexattr(to, acl) != 0 && errno != ENODATA
            && !mayGoWithout(errno))
            return false;
    }
    return true;
}
#endif

// Gives the new file what shares the old one: its group (and, for root, its owner) where the
// user may, its extended attributes and ACL, and its mode. `old` is -1 where the old file
// cannot be read, so that its attributes cannot be either.
bool keepSharing(int old, const struct stat &existing, int fd)
{
    // Only root may give a file away; anyone may give it a group of theirs. Elsewhere the new
    // file keeps the group it was made with.
    const uid_t owner = ::geteuid() == 0 ? existing.st_uid : uid_t(-1);
    if (::fchown(fd, owner, existing.st_gid) != 0 && !mayGoWithout(errno))
        return false;
#ifdef __linux__
    if (old >= 0 && !copyAttributes(old, fd))
        return false;
#else
    Q_UNUSED(old);
#endif
    // Last, since a change of owner or group takes the set-ID bits away.
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

QString userName(uid_t uid)
{
    const passwd *user = ::getpwuid(uid);
    return user ? QFile::decodeName(user->pw_name) : QString::number(uid);
}

// Makes the new name reach the disk too; a folder that cannot be synced is no failure, since
// the test itself is already whole in its place.
void syncFolder(int folder)
{
    const Descriptor readable(uninterrupted(
            [&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (readable.isOpen())
        ::fsync(readable.get());
}

} // namespace

FileOutcome replaceFileDurably(const QString &path, const QByteArray &bytes)
{
    const Place place = resolve(encoded(path));
    if (!place.outcome.ok())
        return place.outcome;
    const int folder = place.folder.get();
    const char *finalName = place.name.constData();
    const QString decodedName = QFile::decodeName(place.name);

    struct stat existing{};
    const bool exists = ::fstatat(folder, finalName, &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        // A link put there since the path was followed: the save does not go through it.
        FileOutcome outcome;
        outcome.failure = FileFailure::OtherUsersLink;
        outcome.subject = decodedName;
        return outcome;
    }
    const bool plain = exists && S_ISREG(existing.st_mode);
    const bool othersFile = exists && existing.st_uid != ::geteuid();
    // Rename would replace a file that the teacher made read-only, or one that belongs to
    // someone who has not let this user write it; that is a refusal to honour.
    if (exists && ::faccessat(folder, finalName, W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        FileOutcome outcome = failed();
        outcome.failure = othersFile ? FileFailure::OtherOwner : FileFailure::ReadOnlyFile;
        if (othersFile)
            outcome.subject = userName(existing.st_uid);
        return outcome;
    }
    // The old file is read for its attributes only; it may be unreadable, and then they stay.
    Descriptor old;
    if (plain) {
        old.reset(uninterrupted([&] {
            return ::openat(folder, finalName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        }));
        struct stat opened{};
        if (old.isOpen() && (::fstat(old.get(), &opened) != 0 || !isSameFile(opened, existing)))
            old.reset();
    }

    removeUnfinishedSaves(folder, decodedName);

    QByteArray tempName;
    Descriptor file;
    for (int attempt = 0; !file.isOpen() && attempt < 100; ++attempt) {
        const QString tag = QString::number(QRandomGenerator::global()->generate(), 36);
        tempName = encoded(unfinishedSaveName(decodedName, tag));
        file.reset(uninterrupted([&] {
            return ::openat(folder, tempName.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        }));
        if (!file.isOpen() && errno != EEXIST)
            return failed();
        if (!file.isOpen())
            continue;
        // The lock first, so that no other save takes this file for a leftover. One that took
        // it in the moment before the lock has removed it by now: then this save starts afresh
        // under another name rather than lose its work.
        if (uninterrupted([&] { return ::flock(file.get(), LOCK_EX); }) != 0) {
            const FileOutcome outcome = failed();
            ::unlinkat(folder, tempName.constData(), 0);
            return outcome;
        }
        if (!stillNamed(file.get(), folder, tempName.constData()))
            file.reset();
    }
    if (!file.isOpen()) {
        errno = EEXIST;
        return failed();
    }

    const int fd = file.get();
    if ((plain && !keepSharing(old.get(), existing, fd)) || !writeAll(fd, bytes)
        || uninterrupted([&] { return ::fsync(fd); }) != 0
        || ::renameat(folder, tempName.constData(), folder, finalName) != 0) {
        FileOutcome outcome = failed();
        // In a folder with the sticky bit only a file's owner may replace it.
        if (othersFile && outcome.failure == FileFailure::NoPermission) {
            outcome.failure = FileFailure::OtherOwner;
            outcome.subject = userName(existing.st_uid);
        }
        ::unlinkat(folder, tempName.constData(), 0);
        struct stat now{};
        const bool existsNow = ::fstatat(folder, finalName, &now, AT_SYMLINK_NOFOLLOW) == 0;
        outcome.replacedMeanwhile = existsNow != exists
                || (exists
                    && (!isSameFile(now, existing) || now.st_size != existing.st_size
                        || now.st_mtim.tv_sec != existing.st_mtim.tv_sec
                        || now.st_mtim.tv_nsec != existing.st_mtim.tv_nsec));
        return outcome;
    }
    // Every byte is on the disk and in its place; what close says can no longer change that.
    file.reset();
    syncFolder(folder);
    return {};
}

FileOutcome openRegularFile(const QString &path, QFile &file)
{
    const Place place = resolve(encoded(path));
    if (!place.outcome.ok())
        return place.outcome;
    // Without O_NONBLOCK a pipe by the test's name would hold the program here for good.
    // O_NOFOLLOW: a link put in place since the path was followed is not followed now.
    Descriptor fd(uninterrupted([&] {
        return ::openat(place.folder.get(), place.name.constData(),
                        O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    }));
    if (!fd.isOpen()) {
        if (errno != ELOOP)
            return failed();
        FileOutcome outcome;
        outcome.failure = FileFailure::OtherUsersLink;
        outcome.subject = QFile::decodeName(place.name);
        return outcome;
    }
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0)
        return failed();
    if (!S_ISREG(info.st_mode))
        return {FileFailure::NotRegular, QString()};
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {FileFailure::Other, file.errorString()};
    fd.release();
    return {};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

// A real file system of a few pages (tmpfs), mounted in a mount namespace of this thread's own
// so that nothing outside the test sees it, and filled on demand. Needs root (as CI runs);
// `why()` says what stood in the way otherwise.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kilobytes)
    {
#ifdef Q_OS_LINUX
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
        } else if (unshare(CLONE_NEWNS) != 0
                   || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_why = QStringLiteral("no private mount namespace: %1").arg(qt_error_string(errno));
        } else if (mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                         QStringLiteral("size=%1k,mode=0777").arg(kilobytes).toLatin1().constData())
                   != 0) {
            m_why = QStringLiteral("no tmpfs: %1").arg(qt_error_string(errno));
        } else {
            m_mounted = true;
        }
#else
        Q_UNUSED(kilobytes);
        m_why = QStringLiteral("a private tmpfs needs Linux");
#endif
    }
    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }

    // Takes every free byte but about `room` with a file of its own; false if it could not.
    bool fill(qint64 room = 0)
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        filler.close();
        // tmpfs hands out whole pages, so the room is given back as pages.
        return room == 0 || filler.resize(std::max<qint64>(0, filler.size() - room));
    }
    // Gives the filled space back.
    bool empty() { return QFile::remove(fillerPath()); }
    QString fillerPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("filler")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

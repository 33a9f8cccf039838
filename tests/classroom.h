// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A classroom on this computer: a class group and two accounts in it, a teacher and a pupil,
// made for the test and removed after it, with a private folder for their files. Needs root
// (as CI runs) and the shadow tools, and is Linux's; `why()` says what stood in the way otherwise. Nothing of
// a real user is touched.
class Classroom
{
public:
    struct Account
    {
        QString name;
        uid_t uid = 0;
        gid_t gid = 0;
    };

    // What one account's work in a process of its own came to.
    struct Result
    {
        bool ok = false;
        // The error's message where the work threw; else what it returned.
        QString text;
    };

    Classroom()
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("making the classroom's accounts needs root");
            return;
        }
        if (!m_dir.isValid() || ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) != 0) {
            m_why = QStringLiteral("no private folder for the classroom");
            return;
        }
        const QString tag = QString::number(QRandomGenerator::global()->bounded(1u << 30), 36);
        m_group = QStringLiteral("sentc") + tag;
        if (!run(QStringLiteral("groupadd"), {m_group}))
            return;
        m_madeGroup = true;
        for (const char role : {'t', 'p'}) {
            const QString name = QStringLiteral("sent") + QLatin1Char(role) + tag;
            if (!run(QStringLiteral("useradd"),
                     {QStringLiteral("--no-create-home"), QStringLiteral("--user-group"),
                      QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                      QStringLiteral("--groups"), m_group, name}))
                return;
            m_made.append(name);
            const passwd *user = ::getpwnam(QFile::encodeName(name).constData());
            if (!user) {
                m_why = QStringLiteral("the account %1 was made but cannot be found").arg(name);
                return;
            }
            (role == 't' ? m_teacher : m_pupil) = {name, user->pw_uid, user->pw_gid};
        }
        const group *found = ::getgrnam(QFile::encodeName(m_group).constData());
        if (!found) {
            m_why = QStringLiteral("the group %1 was made but cannot be found").arg(m_group);
            return;
        }
        m_classGid = found->gr_gid;
        m_ready = true;
    }

    ~Classroom()
    {
        for (const QString &name : m_made)
            run(QStringLiteral("userdel"), {name});
        if (m_madeGroup)
            run(QStringLiteral("groupdel"), {m_group});
    }

    Classroom(const Classroom &) = delete;
    Classroom &operator=(const Classroom &) = delete;

    bool isReady() const { return m_ready; }
    QString why() const { return m_why; }
    const Account &teacher() const { return m_teacher; }
    const Account &pupil() const { return m_pupil; }
    gid_t classGid() const { return m_classGid; }

    // A folder of the classroom's private one, made by `owner` with `mode`.
    QString folder(const QString &name, const Account &owner, mode_t mode) const
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QDir().mkpath(path);
        give(path, owner);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

    // Makes `owner` the owner of `path` (the link itself, if it is one) and of their own group.
    static bool give(const QString &path, const Account &owner)
    {
        return ::lchown(QFile::encodeName(path).constData(), owner.uid, owner.gid) == 0;
    }

    // Runs `work` as `who`, with the groups of that account, in a process of its own.
    Result as(const Account &who, const std::function<QString()> &work) const
    {
        Result result;
        int channel[2];
        if (::pipe(channel) != 0)
            return {false, QStringLiteral("no pipe")};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            QByteArray out;
            int groups[64];
            int count = 64;
            const QByteArray name = QFile::encodeName(who.name);
            if (::getgrouplist(name.constData(), who.gid, reinterpret_cast<gid_t *>(groups), &count)
                        < 0
                || ::setgroups(size_t(count), reinterpret_cast<gid_t *>(groups)) != 0
                || ::setresgid(who.gid, who.gid, who.gid) != 0
                || ::setresuid(who.uid, who.uid, who.uid) != 0) {
                out = "0could not become " + name;
            } else {
                try {
                    out = '1' + work().toUtf8();
                } catch (const std::exception &error) {
                    out = QByteArray("0") + error.what();
                }
            }
            for (qsizetype done = 0; done < out.size();) {
                const ssize_t wrote = ::write(channel[1], out.constData() + done,
                                              size_t(out.size() - done));
                if (wrote <= 0)
                    break;
                done += wrote;
            }
            ::_exit(0);
        }
        ::close(channel[1]);
        QByteArray in;
        char buffer[4096];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            in.append(buffer, got);
        }
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (in.isEmpty())
            return {false, QStringLiteral("the work of %1 ended without a word").arg(who.name)};
        result.ok = in.at(0) == '1';
        result.text = QString::fromUtf8(in.mid(1));
        return result;
    }

private:
    // Runs one of the shadow tools; they may find the account files locked by another user's
    // change for a moment.
    bool run(const QString &tool, const QStringList &arguments)
    {
        QString said;
        for (int attempt = 0; attempt < 20; ++attempt) {
            QProcess process;
            process.start(tool, arguments);
            if (!process.waitForFinished(60000)) {
                m_why = QStringLiteral("%1 did not run: %2").arg(tool, process.errorString());
                return false;
            }
            if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
                return true;
            said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            // 10: the account files are locked.
            if (process.exitCode() != 10)
                break;
            QThread::msleep(250);
        }
        m_why = QStringLiteral("%1 %2 failed: %3").arg(tool, arguments.join(QLatin1Char(' ')), said);
        return false;
    }

    QTemporaryDir m_dir;
    QString m_group;
    gid_t m_classGid = 0;
    bool m_madeGroup = false;
    QStringList m_made;
    Account m_teacher;
    Account m_pupil;
    bool m_ready = false;
    QString m_why;
};

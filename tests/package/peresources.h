// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// One resource of a Windows program: its type (RT_ICON is 3, ...), its name (a number in
// decimal, or the name itself), its language and its bytes.
struct PeResource
{
    quint32 type = 0;
    QString name;
    quint16 language = 0;
    QByteArray data;
};

// Every resource of the Windows program file `file`, as its resource directory lists them.
// Empty, with `error` saying why, when the file is no PE file or its directory leads outside it.
QList<PeResource> readPeResources(const QByteArray &file, QString *error);

// What a version resource (VS_VERSIONINFO) holds.
struct PeVersion
{
    bool valid = false;
    quint16 fileVersion[4] = {};
    quint16 productVersion[4] = {};
    // The string tables by their key ("042204B0": language and code page in hex), each by name.
    QMap<QString, QMap<QString, QString>> strings;
    // The VarFileInfo Translation pairs: language, code page.
    QList<QPair<quint16, quint16>> translations;
};

PeVersion readPeVersion(const QByteArray &resource);

// The icon group `group` (an RT_GROUP_ICON) with its pictures from `resources`, laid out as an
// .ico file; empty when a picture it names is missing.
QByteArray iconFile(const QByteArray &group, const QList<PeResource> &resources);

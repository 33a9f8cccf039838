// SPDX-License-Identifier: GPL-3.0-or-later
#include "peresources.h"

#include <QtEndian>

#include <optional>

namespace {

// Little-endian reads that fail rather than run past the bytes.
class Bytes
{
public:
    explicit Bytes(const QByteArray &bytes) : m_bytes(bytes) {}
    bool has(qint64 at, qint64 size) const { return at >= 0 && size >= 0 && at + size <= m_bytes.size(); }
    std::optional<quint16> u16(qint64 at) const
    {
        if (!has(at, 2))
            return std::nullopt;
        return qFromLittleEndian<quint16>(m_bytes.constData() + at);
    }
    std::optional<quint32> u32(qint64 at) const
    {
        if (!has(at, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(m_bytes.constData() + at);
    }
    // `count` UTF-16 units at `at`, or up to the first NUL when count is negative.
    std::optional<QString> utf16(qint64 at, qint64 count = -1) const
    {
        QString text;
        for (qint64 i = 0; count < 0 || i < count; ++i) {
            const auto unit = u16(at + 2 * i);
            if (!unit)
                return std::nullopt;
            if (count < 0 && *unit == 0)
                break;
            text.append(QChar(*unit));
        }
        return text;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    const QByteArray &m_bytes;
};

struct Section
{
    quint32 address, size, fileOffset;
};

class Reader
{
public:
    Reader(const QByteArray &file) : m_file(file) {}

    QList<PeResource> read(QString *error)
    {
        if (!readHeaders()) {
            *error = m_error;
            return {};
        }
        QList<PeResource> resources;
        if (!readDirectory(0, 0, PeResource(), &resources)) {
            *error = m_error;
            return {};
        }
        return resources;
    }

private:
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    std::optional<qint64> fileOffset(quint32 address) const
    {
        for (const Section &section : m_sections)
            if (address >= section.address && address - section.address < section.size)
                return qint64(section.fileOffset) + (address - section.address);
        return std::nullopt;
    }

    bool readHeaders()
    {
        if (m_file.bytes().left(2) != "MZ")
            return fail(QStringLiteral("no MZ header"));
        const auto pe = m_file.u32(0x3c);
        if (!pe || !m_file.has(*pe, 24) || m_file.bytes().mid(*pe, 4) != QByteArray("PE\0\0", 4))
            return fail(QStringLiteral("no PE header"));
        const auto sections = m_file.u16(*pe + 6);
        const auto optionalSize = m_file.u16(*pe + 20);
        const qint64 optional = *pe + 24;
        const auto magic = m_file.u16(optional);
        if (!sections || !optionalSize || !magic || (*magic != 0x10b && *magic != 0x20b))
            return fail(QStringLiteral("unknown optional header"));
        // The data directories follow the fields of PE32 or of the wider PE32+.
        const qint64 directories = optional + (*magic == 0x20b ? 112 : 96);
        const auto directoryCount = m_file.u32(directories - 4);
        if (!directoryCount || *directoryCount < 3)
            return fail(QStringLiteral("no resource directory"));
        const auto resourceAddress = m_file.u32(directories + 2 * 8);
        if (!resourceAddress || *resourceAddress == 0)
            return fail(QStringLiteral("no resource directory"));
        for (int i = 0; i < *sections; ++i) {
            const qint64 header = optional + *optionalSize + 40 * i;
            const auto virtualSize = m_file.u32(header + 8), address = m_file.u32(header + 12),
                       rawSize = m_file.u32(header + 16), raw = m_file.u32(header + 20);
            if (!virtualSize || !address || !rawSize || !raw)
                return fail(QStringLiteral("cut section table"));
            m_sections.append({*address, qMin(*virtualSize, *rawSize), *raw});
        }
        const auto base = fileOffset(*resourceAddress);
        if (!base)
            return fail(QStringLiteral("resource directory outside every section"));
        m_base = *base;
        return true;
    }

    // The three levels of the directory: type, name, language.
    bool readDirectory(quint32 offset, int level, PeResource resource, QList<PeResource> *resources)
    {
        if (level > 2)
            return fail(QStringLiteral("resource directory deeper than three levels"));
        const qint64 at = m_base + offset;
        const auto named = m_file.u16(at + 12), numbered = m_file.u16(at + 14);
        if (!named || !numbered)
            return fail(QStringLiteral("cut resource directory"));
        for (int i = 0; i < *named + *numbered; ++i) {
            const auto name = m_file.u32(at + 16 + 8 * i), target = m_file.u32(at + 20 + 8 * i);
            if (!name || !target)
                return fail(QStringLiteral("cut resource directory entry"));
            QString key = QString::number(*name);
            if (*name & 0x80000000u) {
                const qint64 text = m_base + (*name & 0x7fffffffu);
                const auto length = m_file.u16(text);
                const auto string = length ? m_file.utf16(text + 2, *length) : std::nullopt;
                if (!string)
                    return fail(QStringLiteral("cut resource name"));
                key = *string;
            }
            if (level == 0)
                resource.type = *name;
            else if (level == 1)
                resource.name = key;
            else
                resource.language = quint16(*name);
            if (*target & 0x80000000u) {
                if (!readDirectory(*target & 0x7fffffffu, level + 1, resource, resources))
                    return false;
                continue;
            }
            if (level != 2)
                return fail(QStringLiteral("resource data above the language level"));
            const auto address = m_file.u32(m_base + *target), size = m_file.u32(m_base + *target + 4);
            const auto data = address ? fileOffset(*address) : std::nullopt;
            if (!size || !data || !m_file.has(*data, *size))
                return fail(QStringLiteral("resource data outside the file"));
            resource.data = m_file.bytes().mid(*data, *size);
            resources->append(resource);
        }
        return true;
    }

    Bytes m_file;
    QList<Section> m_sections;
    qint64 m_base = 0;
    QString m_error;
};

// One node of a version resource: a key, a value, and nodes within.
struct VersionNode
{
    QString key;
    quint16 type = 0;  // 1: the value is text
    QByteArray value;
    QList<VersionNode> children;
};

qint64 aligned(qint64 at)
{
    return (at + 3) & ~qint64(3);
}

std::optional<VersionNode> readVersionNode(const Bytes &bytes, qint64 at, qint64 end)
{
    const auto length = bytes.u16(at), valueLength = bytes.u16(at + 2), type = bytes.u16(at + 4);
    if (!length || !valueLength || !type || *length < 6 || at + *length > end)
        return std::nullopt;
    const qint64 nodeEnd = at + *length;
    VersionNode node;
    node.type = *type;
    const auto key = bytes.utf16(at + 6);
    if (!key)
        return std::nullopt;
    node.key = *key;
    qint64 cursor = aligned(at + 6 + 2 * (key->size() + 1));
    // A text value counts UTF-16 units, a binary one bytes.
    const qint64 valueBytes = *type == 1 ? 2 * qint64(*valueLength) : *valueLength;
    if (cursor + valueBytes > nodeEnd)
        return std::nullopt;
    node.value = bytes.bytes().mid(cursor, valueBytes);
    cursor = aligned(cursor + valueBytes);
    while (cursor < nodeEnd) {
        auto child = readVersionNode(bytes, cursor, nodeEnd);
        if (!child)
            return std::nullopt;
        cursor = aligned(cursor + *bytes.u16(cursor));
        node.children.append(*child);
    }
    return node;
}

QString textValue(const QByteArray &value)
{
    QString text;
    for (qsizetype i = 0; i + 1 < value.size(); i += 2) {
        const auto unit = qFromLittleEndian<quint16>(value.constData() + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

QList<PeResource> readPeResources(const QByteArray &file, QString *error)
{
    return Reader(file).read(error);
}

PeVersion readPeVersion(const QByteArray &resource)
{
    PeVersion version;
    const Bytes bytes(resource);
    const auto root = readVersionNode(bytes, 0, resource.size());
    // VS_FIXEDFILEINFO: its signature, its structure version, then the versions as 32-bit halves.
    if (!root || root->key != QLatin1String("VS_VERSION_INFO") || root->value.size() < 52)
        return version;
    const Bytes fixed(root->value);
    if (fixed.u32(0) != 0xFEEF04BDu)
        return version;
    for (int half = 0; half < 2; ++half) {
        const quint32 file = *fixed.u32(8 + 4 * half), product = *fixed.u32(16 + 4 * half);
        version.fileVersion[2 * half] = quint16(file >> 16);
        version.fileVersion[2 * half + 1] = quint16(file);
        version.productVersion[2 * half] = quint16(product >> 16);
        version.productVersion[2 * half + 1] = quint16(product);
    }
    for (const VersionNode &block : root->children) {
        if (block.key == QLatin1String("StringFileInfo")) {
            for (const VersionNode &table : block.children)
                for (const VersionNode &string : table.children)
                    version.strings[table.key][string.key] = textValue(string.value);
        } else if (block.key == QLatin1String("VarFileInfo")) {
            for (const VersionNode &var : block.children)
                if (var.key == QLatin1String("Translation"))
                    for (qsizetype i = 0; i + 3 < var.value.size(); i += 4)
                        version.translations.append({qFromLittleEndian<quint16>(var.value.constData() + i),
                                                     qFromLittleEndian<quint16>(var.value.constData() + i + 2)});
        }
    }
    version.valid = true;
    return version;
}

QByteArray iconFile(const QByteArray &group, const QList<PeResource> &resources)
{
    // GRPICONDIR is ICONDIR with a picture's resource id where the .ico has its file offset.
    const Bytes bytes(group);
    const auto count = bytes.u16(4);
    if (bytes.u16(2) != quint16(1) || !count || !bytes.has(6, 14 * qint64(*count)))
        return {};
    QByteArray header = group.left(6);
    QByteArray pictures;
    const qint64 firstPicture = 6 + 16 * qint64(*count);
    for (int i = 0; i < *count; ++i) {
        const qint64 entry = 6 + 14 * i;
        const QString id = QString::number(*bytes.u16(entry + 12));
        QByteArray picture;
        for (const PeResource &resource : resources)
            if (resource.type == 3 && resource.name == id)
                picture = resource.data;
        if (picture.isEmpty())
            return {};
        char offset[4];
        qToLittleEndian<quint32>(quint32(firstPicture + pictures.size()), offset);
        header += group.mid(entry, 8);
        char size[4];
        qToLittleEndian<quint32>(quint32(picture.size()), size);
        header += QByteArray(size, 4) + QByteArray(offset, 4);
        pictures += picture;
    }
    return header + pictures;
}

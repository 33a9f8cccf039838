// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>
#include <QStringList>

namespace {

QStringList standIns(const QString &windowsFamily)
{
    if (windowsFamily == QLatin1String("Bookman Old Style"))
        return {QStringLiteral("URW Bookman"), QStringLiteral("URW Bookman L"),
                QStringLiteral("DejaVu Serif")};
    if (windowsFamily == QLatin1String("Times New Roman"))
        return {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                QStringLiteral("DejaVu Serif")};
    if (windowsFamily == QLatin1String("MS Sans Serif"))
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    return {};
}

// The families the programs use, the free family with the same look (the first stand-in; the
// later ones only keep the text readable), and the font file that travels with them for each.
struct TravellingFont
{
    const char *windowsFamily;
    const char *standIn;
    const char *file;
};

constexpr TravellingFont TravellingFonts[] = {
    {"Bookman Old Style", "URW Bookman", "URWBookman-Demi.otf"},
    {"Times New Roman", "Liberation Serif", "LiberationSerif-BoldItalic.ttf"},
    {"MS Sans Serif", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
};

} // namespace

QFont classroomFont(const QString &windowsFamily, qreal pointSize, int weight, bool italic)
{
    QFont font;
    font.setFamilies(QStringList{windowsFamily} + standIns(windowsFamily));
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

QStringList addMissingFonts(const QString &folder)
{
    QStringList added;
    // Where no fonts travel with the programs (a build, an installation) there is nothing to ask.
    if (!QFileInfo(folder).isDir())
        return added;
    // The families as installed, without the foundries fontconfig adds in brackets: asking for
    // each family by name would make fontconfig resolve aliases, which costs the start-up more.
    QSet<QString> installed;
    for (const QString &family : QFontDatabase::families())
        installed.insert(family.section(QLatin1String(" ["), 0, 0));
    for (const TravellingFont &font : TravellingFonts) {
        if (installed.contains(QLatin1String(font.windowsFamily))
            || installed.contains(QLatin1String(font.standIn)))
            continue;
        const QString file = QString::fromLatin1(font.file);
        if (QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + file) >= 0)
            added << file;
    }
    return added;
}

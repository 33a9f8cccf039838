#include "fonts.h"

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

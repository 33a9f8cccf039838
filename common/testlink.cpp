// SPDX-License-Identifier: GPL-3.0-or-later
#include "testlink.h"

#include <QStringList>
#include <QUrl>

#include <optional>

namespace {

bool isBase64Url(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || c == u'-' || c == u'_';
}

// The value of the parameter t among `name=value` parameters joined by '&' (or by '?', where a
// tool added its own query to a link that had one), percent-decoded; an empty value for a t
// without '='; nothing when there is no t.
std::optional<QString> valueOfT(QString parameters)
{
    parameters.replace(u'?', u'&');
    for (const QString &parameter : parameters.split(u'&')) {
        const qsizetype equals = parameter.indexOf(u'=');
        const QString name = equals < 0 ? parameter : parameter.left(equals);
        if (name.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0)
            return equals < 0 ? QString()
                              : QUrl::fromPercentEncoding(parameter.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

} // namespace

LinkedTest testInAddress(const QString &fragment, const QString &query)
{
    std::optional<QString> value = valueOfT(fragment);
    if (!value)
        value = valueOfT(query);
    LinkedTest test;
    if (!value)
        return test;
    QString data = *value;
    // What follows the test's last letter came from the text around the link (a full stop, a
    // closing bracket or quote, the padding some tools add). A letter that cannot be in
    // base64url before the last one means the link itself was changed.
    qsizetype end = data.size();
    while (end > 0 && !isBase64Url(data.at(end - 1)))
        --end;
    data.truncate(end);
    if (data.isEmpty()) {
        test.state = LinkedTest::State::Empty;
        return test;
    }
    for (QChar c : std::as_const(data))
        if (!isBase64Url(c)) {
            test.state = LinkedTest::State::Unreadable;
            return test;
        }
    // A link cut one letter into a group of four: that letter alone holds no whole byte.
    if (data.size() % 4 == 1)
        data.chop(1);
    const auto decoded = QByteArray::fromBase64Encoding(
            data.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals
                                     | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        test.state = LinkedTest::State::Unreadable;
        return test;
    }
    test.state = LinkedTest::State::Present;
    test.bytes = *decoded;
    return test;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <testlink.h>

#include <QTest>

namespace {

// A test file's bytes as the editor's link carries them.
const QByteArray Bytes = QByteArrayLiteral("\"\xcf\xee\xf7\xe0\xf2\xee\xea\"\r\n\"ends\"\r\n");

QString encoded(const QByteArray &bytes)
{
    return QString::fromLatin1(
            bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

class TestLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTest_data();
    void readsTheTest();
};

void TestLinkTest::readsTheTest_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("query");
    QTest::addColumn<LinkedTest::State>("state");
    QTest::addColumn<QByteArray>("bytes");

    using State = LinkedTest::State;
    const QString t = encoded(Bytes);
    QTest::newRow("as the editor gives it") << "t=" + t << QString() << State::Present << Bytes;
    for (const char *after : {".", ")", ",", "!", "?", "\"", "'", "»", "%22", "%C2%BB", ").",
                              "»!", "=", "==", "%20"})
        QTest::addRow("then %s", after)
                << "t=" + t + QString::fromUtf8(after) << QString() << State::Present << Bytes;
    QTest::newRow("a tracking tail") << "t=" + t + "&utm_source=x&utm_medium=chat" << QString()
                                     << State::Present << Bytes;
    QTest::newRow("a tool's own query after it")
            << "t=" + t + "?fbclid=abc" << QString() << State::Present << Bytes;
    QTest::newRow("other parameters first") << "utm_source=x&t=" + t << QString()
                                            << State::Present << Bytes;
    QTest::newRow("a capital T") << "T=" + t << QString() << State::Present << Bytes;
    QTest::newRow("in the query") << QString() << "t=" + t << State::Present << Bytes;
    QTest::newRow("in the query with a tail")
            << QString() << "utm_source=x&T=" + t + "&x=1" << State::Present << Bytes;
    QTest::newRow("the fragment before the query")
            << "t=" + t << "t=" + encoded("other") << State::Present << Bytes;
    QTest::newRow("cut by a messenger")
            << "t=" + t.left(12) << QString() << State::Present << Bytes.left(9);
    QTest::newRow("cut one letter into a group")
            << "t=" + t.left(13) << QString() << State::Present << Bytes.left(9);

    QTest::newRow("t alone") << "t" << QString() << State::Empty << QByteArray();
    QTest::newRow("t and nothing") << "t=" << QString() << State::Empty << QByteArray();
    QTest::newRow("T and a full stop") << "T=." << QString() << State::Empty << QByteArray();
    QTest::newRow("t in the query and nothing") << QString() << "t=&utm_source=x" << State::Empty
                                                << QByteArray();

    QTest::newRow("changed inside") << "t=" + t.left(8) + "*" + t.mid(8) << QString()
                                    << State::Unreadable << QByteArray();
    QTest::newRow("a blank inside") << "t=" + t.left(8) + "%20" + t.mid(8) << QString()
                                    << State::Unreadable << QByteArray();

    QTest::newRow("no address") << QString() << QString() << State::Absent << QByteArray();
    QTest::newRow("other parameters only")
            << "utm_source=x" << "fbclid=1" << State::Absent << QByteArray();
    QTest::newRow("a name that begins with t") << "test=" + t << "tt=" + t << State::Absent
                                               << QByteArray();
}

void TestLinkTest::readsTheTest()
{
    QFETCH(QString, fragment);
    QFETCH(QString, query);
    QFETCH(LinkedTest::State, state);
    QFETCH(QByteArray, bytes);
    const LinkedTest test = testInAddress(fragment, query);
    QCOMPARE(test.state, state);
    QCOMPARE(test.bytes, bytes);
}

QTEST_GUILESS_MAIN(TestLinkTest)
#include "tst_testlink.moc"

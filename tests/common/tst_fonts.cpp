// SPDX-License-Identifier: GPL-3.0-or-later
#include <fonts.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs on a font configuration that holds DejaVu alone, like a bare desktop.
class FontsTest : public QObject
{
    Q_OBJECT

private slots:
    void addsOnlyWhatIsMissing();
};

void FontsTest::addsOnlyWhatIsMissing()
{
    QVERIFY(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")));
    QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("URW Bookman")));
    QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("Liberation Serif")));

    // The folder a package carries, laid out by the packaging script.
    QTemporaryDir folder;
    QProcess copy;
    copy.start(QStringLiteral(FONTS_SCRIPT), {folder.path()});
    QVERIFY(copy.waitForFinished());
    QCOMPARE(copy.exitCode(), 0);

    QCOMPARE(addMissingFonts(folder.path()),
             (QStringList{QStringLiteral("URWBookman-Demi.otf"),
                          QStringLiteral("LiberationSerif-BoldItalic.ttf")}));
    QCOMPARE(QFontInfo(classroomFont(QStringLiteral("Bookman Old Style"), 14.25, 600)).family(),
             QStringLiteral("URW Bookman"));
    const QFontInfo box(classroomFont(QStringLiteral("Times New Roman"), 18, 700, true));
    QCOMPARE(box.family(), QStringLiteral("Liberation Serif"));
    QVERIFY(box.italic());
    QCOMPARE(box.weight(), int(QFont::Bold));
    // Once there, nothing is added again.
    QCOMPARE(addMissingFonts(folder.path()), QStringList());
}

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"

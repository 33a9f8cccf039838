// SPDX-License-Identifier: GPL-3.0-or-later
#include "testplace.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QWidget>

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

void takeTest(const QString &folder, std::function<void(const TakenTest &)> ready)
{
    TakenTest test;
    try {
        test.entries = readTestFile(folder);
    } catch (const TestFileError &error) {
        test.error = error;
    }
    ready(test);
}

void giveTest(const QString &folder, const QStringList &entries)
{
    writeTestFile(folder, entries);
}

GivenTestNotice givenTestNotice(const QString &folder)
{
    return {QStringLiteral("Тест записано: %1. Гра покаже його під час наступного запуску."),
            testFilePath(folder)};
}

qreal smallestBoard()
{
    return 0.5;
}

bool screenReaderFollowsFocus()
{
    return true;
}

void tellLiveRegion(const QString &)
{
}

QString emptyTestQuestion(const QString &folder, const QStringList &entries)
{
    return erasesSavedTest(folder, entries) ? QStringLiteral("Записати порожній тест замість збереженого?")
                                            : QString();
}

void showProgramWindow(QWidget &window)
{
    window.showMaximized();
}

void giveWindowIcon(QWidget &window, const std::function<QIcon()> &make)
{
    window.setWindowIcon(make());
}

QString travellingFontsFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

QString qtTextsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

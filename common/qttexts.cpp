#include "qttexts.h"
#include "testplace.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

void useUkrainianQtTexts(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Ukrainian, QLocale::Ukraine), QStringLiteral("qtbase"),
                         QStringLiteral("_"), qtTextsFolder()))
        app.installTranslator(translator);
    else
        delete translator;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "qttexts.h"
#include "testplace.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// The few of Qt's own words that its Ukrainian translation leaves in English, where a screen
// reader would spell them out letter by letter, or lacks altogether.
class MissingUkrainianTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(sourceText, "OK") == 0)
            return QStringLiteral("Гаразд");
        // The browser's hidden button that turns on its screen-reader layer.
        if (qstrcmp(context, "QWasmAccessibility") == 0
            && qstrcmp(sourceText, "Enable Screen Reader") == 0)
            return QStringLiteral("Увімкнути читач екрана");
        return QString();
    }
};

} // namespace

void useUkrainianQtTexts(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Ukrainian, QLocale::Ukraine), QStringLiteral("qtbase"),
                         QStringLiteral("_"), qtTextsFolder()))
        app.installTranslator(translator);
    else
        delete translator;
    // Installed last, so asked first.
    app.installTranslator(new MissingUkrainianTexts(&app));
}

#include "programtexts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace {

// The program's English texts, built in from translations/quaxel_en.ts.
const QString EnglishTexts = QStringLiteral(":/i18n/quaxel_en.qm");

} // namespace

bool InstallProgramTexts(ProgramLanguage language, const QString &qtFolder)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The installed translator belongs to the application; it goes with it.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    auto translator = std::make_unique<QTranslator>();
    const bool loaded = language == ProgramLanguage::English ? translator->load(EnglishTexts)
                                                             : translator->load(QStringLiteral("qtbase_de"), qtFolder);
    if (!loaded || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.get();
    translator.release()->setParent(app); // lives as long as the application
    return true;
}

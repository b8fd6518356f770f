#include "qttexts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include <memory>

bool InstallGermanQtTexts(const QString &folder)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The installed translator belongs to the application; it goes with it.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_de"), folder)
        || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.get();
    translator.release()->setParent(app); // lives as long as the application
    return true;
}

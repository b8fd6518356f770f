#include "qttexts.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

bool InstallGermanQtTexts(const QString &folder)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_de"), folder)
        || !QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(app); // lives as long as the application
    return true;
}

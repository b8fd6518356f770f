#include "startupchecks.h"

#include <QCoreApplication>
#include <QtMath>

namespace {

QString DpiRefusal()
{
    return QCoreApplication::translate("StartupChecks",
        "Das Programm läuft optimal bei einer DPI-Einstellung von \"96\"!\r\n"
        "Ändern Sie die Einstellung, wie nachfolgend beschrieben und\r\n"
        "starten sie anschließend Ihren Rechner sowie das Pogramm erneut!\r\n"
        "(Rechtsklick auf dem Desktop - im Menü \"Eigenschaften\" - Reiter \"Einstellungen\" - "
        "Schalter \"Erweitert\" - dpi-einstellung)");
}

// The device pixels the main window takes at a scale: a started device pixel counts.
QSize MainWindowDeviceSize(qreal devicePixelRatio)
{
    // A hair above a whole number is rounding on the way, not a started pixel.
    constexpr qreal Tolerance = 1e-6;
    return { qCeil(MainWindowSize.width() * devicePixelRatio - Tolerance),
        qCeil(MainWindowSize.height() * devicePixelRatio - Tolerance) };
}

} // namespace

QString StartupRefusal(const StartupFacts &facts)
{
    if (!facts.versionSupported && !facts.wow64)
        return QCoreApplication::translate(
            "StartupChecks", "Diese Anwendung erfordert mindestens eine Windowsversion 32 Bit!");
    // The text says the program runs best at 96, but at any other setting it does not run.
    if (qRound(facts.dpi) != 96)
        return DpiRefusal();
    if (facts.primaryScreen.width() < 800 || facts.primaryScreen.height() < 600)
        return QCoreApplication::translate("StartupChecks",
            "Sie benötigen eine Bildschirmauflösung \r\n"
            "von mindestens 800 x 600 Bildpunkten!\r\n"
            "Bitte ändern Sie diese in den Einstellungen der Systemsteuerung!");
    // The screen has the resolution; it is the desktop's scale that leaves no room.
    const QSize window = MainWindowDeviceSize(facts.devicePixelRatio);
    if (window.width() > facts.primaryScreen.width() || window.height() > facts.primaryScreen.height())
        return DpiRefusal();
    return {};
}

QString RefusalMessage(const QString &refusal)
{
    return QCoreApplication::translate("StartupChecks", "Programm wird nicht ausgeführt.") + QStringLiteral("\r\n")
        + QStringLiteral("\r\n") + refusal;
}

/*
 * Decides from the system's facts whether the program may start, and builds the text shown when it
 * may not. StartupRefusal checks in order and returns the first failing reason's text, or an empty
 * string when all pass; RefusalMessage puts a heading line before that reason.
 */
#include "startupchecks.h"

#include <QtMath>

QString StartupRefusal(const StartupFacts &facts)
{
    // An unsupported version still passes when wow64 is set.
    if (!facts.versionSupported && !facts.wow64)
        return QStringLiteral("Diese Anwendung erfordert mindestens eine Windowsversion 32 Bit!");
    // The text says the program runs best at 96, but at any other setting it does not run.
    if (qRound(facts.dpi) != 96)
        return QStringLiteral("Das Programm läuft optimal bei einer DPI-Einstellung von \"96\"!\r\n"
                              "Ändern Sie die Einstellung, wie nachfolgend beschrieben und\r\n"
                              "starten sie anschließend Ihren Rechner sowie das Pogramm erneut!\r\n"
                              "(Rechtsklick auf dem Desktop - im Menü \"Eigenschaften\" - Reiter \"Einstellungen\" - "
                              "Schalter \"Erweitert\" - dpi-einstellung)");
    // Either side below the minimum refuses: 1024 x 576 fails on its height alone.
    if (facts.primaryScreen.width() < 800 || facts.primaryScreen.height() < 600)
        return QStringLiteral("Sie benötigen eine Bildschirmauflösung \r\n"
                              "von mindestens 800 x 600 Bildpunkten!\r\n"
                              "Bitte ändern Sie diese in den Einstellungen der Systemsteuerung!");
    return {};
}

QString RefusalMessage(const QString &refusal)
{
    // The doubled break leaves a blank line under the heading; ShowRefusalBox turns these \r\n
    // breaks into \n.
    return QStringLiteral("Programm wird nicht ausgeführt.") + QStringLiteral("\r\n") + QStringLiteral("\r\n")
        + refusal;
}

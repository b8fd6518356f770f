#pragma once

#include <QSize>
#include <QString>

// The program's requirements of the system it starts on, free of widgets.

// What start-up learns about the system before it decides whether to run.
struct StartupFacts
{
    bool versionSupported = true; // WindowsVersionSupported()
    bool wow64 = false; // a 32-bit process on a 64-bit Windows; never on Linux
    qreal dpi = 96; // the primary screen's logical dots per inch, after Qt's own scaling
    QSize primaryScreen; // in the program's pixels
};

// The message of the first requirement the system fails, in this order: the system
// version, a screen setting of 96 dots per inch, a primary screen of at least
// 800 x 600 pixels. Empty when the program may run. The dots per inch are rounded to
// the nearest whole number first, as a screen setting is a whole number.
QString StartupRefusal(const StartupFacts &facts);

// The text of the box that tells the user why the program does not run.
QString RefusalMessage(const QString &refusal);

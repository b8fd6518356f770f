#pragma once

#include <QSize>
#include <QString>

// The program's requirements of the system it starts on, free of widgets.

// The size of the main window in the program's own (logical) pixels, its border included.
inline constexpr QSize MainWindowSize(377, 461);

// What start-up learns about the system before it decides whether to run.
//
// Two kinds of pixels meet here. The screen's resolution is counted in device pixels,
// the pixels the player has set up and knows. The program lays itself out in logical
// pixels, which a scaled desktop enlarges: at a scale of 1.5 (144 dots per inch) each
// logical pixel takes 1.5 device pixels, and the main window 566 x 692 of them.
struct StartupFacts
{
    bool versionSupported = true; // WindowsVersionSupported()
    bool wow64 = false; // a 32-bit process on a 64-bit Windows; never on Linux
    qreal dpi = 96; // the primary screen's logical dots per inch, after Qt's own scaling
    QSize primaryScreen; // the primary screen's resolution, in device pixels
    qreal devicePixelRatio = 1; // device pixels per logical pixel on the primary screen
};

// The message of the first requirement the system fails, in this order: the system
// version, a screen setting of 96 dots per inch, a primary screen of at least
// 800 x 600 pixels, and room on it for the main window. Empty when the program may run.
// The dots per inch are rounded to the nearest whole number first, as a screen setting
// is a whole number. A screen of at least 800 x 600 device pixels is never refused as
// too small a resolution: when the desktop's scale makes the window larger than such a
// screen, the refusal asks for the screen setting of 96 dots per inch instead, at which
// the window fits.
QString StartupRefusal(const StartupFacts &facts);

// The text of the box that tells the user why the program does not run.
QString RefusalMessage(const QString &refusal);

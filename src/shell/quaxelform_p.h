#pragma once

#include <QColor>
#include <QEvent>

// What the main window's source files share with each other and with nobody else.

const QColor WindowColour(0x33, 0x5E, 0xA8); // 0xA85E33

constexpr QEvent::Type RunGameEvent = QEvent::Type(QEvent::User + 25); // the posted WM_RUNGAME (1025)

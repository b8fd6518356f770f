#pragma once

#include <QColor>

// What the main window's source files share with each other and with nobody else.

const QColor WindowColour(0x33, 0x5E, 0xA8); // 0xA85E33

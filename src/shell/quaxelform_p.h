#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QString>

// What the main window's source files share with each other and with nobody else.

const QColor WindowColour(0x33, 0x5E, 0xA8); // 0xA85E33

constexpr QEvent::Type RunGameEvent = QEvent::Type(QEvent::User + 25); // the posted WM_RUNGAME (1025)

// One of the program's own pictures (a resource path), read in the format it is stored in.
QImage ReadPicture(const QString &path, const char *format);
QPixmap ReadPixmap(const QString &path);

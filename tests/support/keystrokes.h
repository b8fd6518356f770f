#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Sends one key's events to a window as a window system delivers them, by a list of
// words: "press" (its first press), "repeat" (an autorepeat, which X11 delivers as a
// release and a press marked as repeats) and "release" (the key let go).
inline void SendKeyStrokes(QWidget *target, int key, const QString &strokes)
{
    for (const QString &stroke : strokes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool repeat = stroke == QLatin1String("repeat");
        if (stroke != QLatin1String("press")) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(target, &release);
        }
        if (stroke != QLatin1String("release")) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(target, &press);
        }
    }
}

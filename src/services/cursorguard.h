#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows a cursor shape over all of the program's windows for as long as it lives, and
// takes it back however the scope is left (early return, exception).
class CursorGuard
{
public:
    explicit CursorGuard(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~CursorGuard() { QGuiApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY(CursorGuard)
};

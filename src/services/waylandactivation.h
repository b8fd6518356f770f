#pragma once

#include <QByteArray>

class QWindow;

// Activates a window on Wayland with an xdg-activation token, the one way a compositor
// lets a window come forward that does not have the keyboard. The request goes over the
// program's own connection to the compositor, on an event queue of its own, so that
// nothing of Qt's is disturbed; it costs one round trip. False where the program is not
// on Wayland, the window has no surface yet or the compositor offers no activation.
bool ActivateWaylandWindow(QWindow *window, const QByteArray &token);

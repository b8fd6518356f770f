#pragma once

#include <QByteArray>

class QWindow;

// Activates a window on Wayland with an xdg-activation token, the one way a compositor
// lets a window come forward that does not have the keyboard. The request goes over the
// program's own connection to the compositor, on an event queue of its own, so that
// nothing of Qt's is disturbed; it costs one round trip. False where the program is not
// on Wayland, the window has no surface yet or the compositor offers no activation.
bool ActivateWaylandWindow(QWindow *window, const QByteArray &token);

// Asks the compositor to draw the player's attention to a window it will not activate:
// a token of the program's own, which carries no input of the player, activates the
// window. Compositors take such a request for attention (GNOME shows a notification that
// the program is ready, Plasma marks it in the task bar). Two round trips over the same
// private queue; false where ActivateWaylandWindow would be, or when no token came.
bool RequestWaylandAttention(QWindow *window);

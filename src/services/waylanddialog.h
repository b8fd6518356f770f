#pragma once

class QWindow;

// Tells the compositor that a window is a modal dialog of the window it belongs to (its
// transient parent), once the window is about to show its first picture: mutter places
// only dialogs over their parent, and on Wayland it learns that a window is one through
// GNOME's shell extension alone. Nothing where the program is not on Wayland or the
// compositor does not offer that extension (KWin places every window that belongs to
// another over it anyway). Call it before the window is shown.
void MarkWaylandDialog(QWindow *window);

#pragma once

#include <QByteArray>

class QWidget;
struct xcb_connection_t;

// The program's connection to the X server, or null where it runs on another platform
// (Wayland, offscreen) or before the application object exists.
xcb_connection_t *X11Connection();

// The X server's number for an atom's name; 0 (none) when the server gives none, or,
// with onlyIfExists, when nobody has made the atom yet.
quint32 X11Atom(xcb_connection_t *connection, const QByteArray &name, bool onlyIfExists = false);

// Sends what the program asked of the X server so far on its way now, before the caller
// blocks; nothing elsewhere.
void FlushX11Requests();

// Gives the keyboard to a window of the program that is shown, at once and without
// asking the window manager (which would answer only later, or not at all). Nothing for
// a hidden or minimised window, or on another platform.
void GiveX11KeyboardTo(QWidget *window);

// Whether the X server holds a key (by its key code, the scan code of Qt's key events)
// down at this moment; false on another platform.
bool X11KeyIsDown(quint32 keyCode);

// Tells the launcher that started the program, or a later start of it, with the given
// startup id that the launch has come to its end (its window is up), so that it stops
// showing the launch as busy. The message goes out in the name of the window; nothing
// on another platform.
void EndX11Startup(QWidget *window, const QByteArray &startupId);

#pragma once

#include <QByteArray>

class QWidget;

// Restores a minimised window and brings it to the front. True when it is the active
// window when the call returns: the window system hands the activation over some time
// later (on X11 as an event from the server), so the call handles events until it has
// arrived, for at most a second. A null or hidden window, or one that is still being
// shown (its show event), gives false at once; the latter becomes active afterwards.
//
// activationToken: what a launcher gave the start that asks for this (see
// core/activationtoken.h). On Wayland the window is activated with it; there, without
// one, only a program that has the keyboard may activate its windows, so a program
// that has not gets no wait for an activation that will not come. On X11 a startup id's
// launch time stands for the request's, and the launch is reported finished.
bool ForceForegroundWindow(QWidget *window, const QByteArray &activationToken = {});

// Asks the desktop to draw the player's attention to a window that could not be brought
// to the front (see ForceForegroundWindow): on Wayland through the activation protocol
// (GNOME shows a notification that the program is ready), elsewhere with the window's
// urgency hint, until the player activates it. Nothing for a null, hidden or active window.
void AskForAttention(QWidget *window);

// Restores a minimised top-level window to the state it had before (a no-op otherwise).
void RestoreMinimisedWindow(QWidget *window);

// Whether the system is one the program runs on. On Linux: always, since the program
// runs wherever Qt does.
bool WindowsVersionSupported();

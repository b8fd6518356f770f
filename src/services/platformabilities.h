#pragma once

#include <QStringView>
#include <QtGlobal>

class QWidget;

// What the window system under the program lets it do with its windows. The program is
// made for X11 and asks Qt for it; where the player has chosen another platform, the
// program leaves out what that one cannot do, rather than have Qt complain on every call
// (a fade alone would ask 64 times).
struct PlatformAbilities
{
    // A window's opacity reaches the screen (where a compositor paints it).
    bool windowOpacity = true;
    // The program may put the mouse pointer somewhere.
    bool pointerWarp = true;
    // A window's mask cuts its outline on the screen, not only where clicks land.
    bool windowShapes = true;
    // A top-level window stands where the program puts it.
    bool ownPositions = true;
};

// The abilities of the Qt platform of that name. Wayland ("wayland", "wayland-egl", ...)
// lets a client do none of these: the compositor places the windows and the pointer,
// takes a mask only for input and ignores opacity. Every other platform is taken to be
// like X11, the offscreen one of the tests too, which keeps the values the program sets.
PlatformAbilities AbilitiesOf(QStringView platformName);

// The abilities of the platform the application runs on; call it once the application
// object exists.
PlatformAbilities CurrentAbilities();

// Sets a top-level window's opacity (0 to 1) where the platform shows it; elsewhere the
// window keeps its full opacity.
void SetWindowOpacityWherePossible(QWidget *window, qreal opacity);

// Makes a top-level window belong to the window of owner: the window system keeps it in
// front of its owner, and where the program cannot place its windows, the compositor
// places it with its owner in mind. Call it before the window is shown; a null owner
// leaves the window on its own. Creates the window's platform window.
void SetOwnerWindow(QWidget *window, QWidget *owner);

// Makes a dialog belong to the window of owner as SetOwnerWindow does, and tells the
// window system that it is a dialog, so that a compositor that places the windows
// (mutter, KWin) opens it over its owner. Call it before the dialog is shown.
void SetDialogOwner(QWidget *dialog, QWidget *owner);

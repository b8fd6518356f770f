/*
 * Decides from the Qt platform name which window operations reach the screen, and applies opacity
 * and window ownership only where they take effect.
 */
#include "platformabilities.h"

#include "services/waylanddialog.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

PlatformAbilities AbilitiesOf(QStringView platformName)
{
    // Qt names its Wayland plugins "wayland" followed by the graphics integration.
    if (platformName.startsWith(u"wayland"))
        return { .windowOpacity = false, .pointerWarp = false, .windowShapes = false, .ownPositions = false };
    return {};
}

PlatformAbilities CurrentAbilities()
{
    return AbilitiesOf(QGuiApplication::platformName());
}

void SetWindowOpacityWherePossible(QWidget *window, qreal opacity)
{
    if (window && CurrentAbilities().windowOpacity)
        window->setWindowOpacity(opacity);
}

void SetOwnerWindow(QWidget *window, QWidget *owner)
{
    if (!window || !owner)
        return;
    // winId() creates the platform window, so that windowHandle() is no longer null below.
    window->winId();
    QWindow *own = owner->window()->windowHandle();
    // A window whose owner's top-level is itself gets no transient parent.
    if (window->windowHandle() && own && own != window->windowHandle())
        window->windowHandle()->setTransientParent(own);
}

void SetDialogOwner(QWidget *dialog, QWidget *owner)
{
    SetOwnerWindow(dialog, owner);
    // Marked as a dialog only when SetOwnerWindow actually gave it a transient parent.
    if (dialog && owner && dialog->windowHandle() && dialog->windowHandle()->transientParent())
        MarkWaylandDialog(dialog->windowHandle());
}

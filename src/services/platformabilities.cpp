#include "platformabilities.h"

#include <QGuiApplication>
#include <QWidget>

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


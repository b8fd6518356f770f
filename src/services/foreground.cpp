#include "foreground.h"

#include <QWidget>

bool ForceForegroundWindow(QWidget *window)
{
    if (!window)
        return false;
    QWidget *topLevel = window->window();
    // Restoring keeps a maximised window maximised, as a restore from the task bar does.
    if (topLevel->isMinimized()) {
        topLevel->setWindowState(topLevel->windowState() & ~Qt::WindowMinimized);
        topLevel->show();
    }
    if (topLevel->isActiveWindow())
        return true;
    topLevel->raise();
    topLevel->activateWindow();
    return topLevel->isActiveWindow();
}

bool WindowsVersionSupported()
{
    return true;
}

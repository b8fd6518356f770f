#include "foreground.h"

#include "services/waits.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// How long the window system may take to hand over the activation. On X11 it arrives
// as an event from the server (and through the window manager), usually within a few
// milliseconds; a window manager that refuses it never sends it.
constexpr quint32 ActivationWaitMs = 1000;

} // namespace

bool ForceForegroundWindow(QWidget *window)
{
    if (!window)
        return false;
    QPointer<QWidget> topLevel = window->window();
    // Restoring keeps a maximised window maximised, as a restore from the task bar does.
    if (topLevel->isMinimized()) {
        topLevel->setWindowState(topLevel->windowState() & ~Qt::WindowMinimized);
        topLevel->show();
    }
    if (topLevel->isActiveWindow())
        return true;
    topLevel->raise();
    topLevel->activateWindow();
    // A hidden window cannot become active, and one that is still being shown (called
    // from its show event) only once its platform window is shown after the event: the
    // window system keeps the request until then, and waiting here would only delay it.
    const QWindow *handle = topLevel->windowHandle();
    if (!topLevel->isVisible() || !handle || !handle->isVisible())
        return false;

    // The answer is the truth: wait (sleeping, not spinning) until the activation has
    // arrived or the time is up.
    return WaitUntil([&topLevel] { return !topLevel || topLevel->isActiveWindow(); }, ActivationWaitMs) && topLevel;
}

bool WindowsVersionSupported()
{
    return true;
}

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

void RestoreMinimisedWindow(QWidget *window)
{
    // Restoring keeps a maximised window maximised, as a restore from the task bar does.
    if (window && window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
}

bool ForceForegroundWindow(QWidget *window)
{
    if (!window)
        return false;
    QPointer<QWidget> topLevel = window->window();
    // A closed (or never shown) window stays so: restoring it would bring back a window
    // the program is done with. A minimised window counts as visible.
    if (!topLevel->isVisible())
        return false;
    RestoreMinimisedWindow(topLevel);
    if (topLevel->isActiveWindow())
        return true;
    topLevel->raise();
    topLevel->activateWindow();
    // A window that is still being shown (called from its show event) becomes active only once its platform window is shown after the event: the
    // window system keeps the request until then, and waiting here would only delay it.
    const QWindow *handle = topLevel->windowHandle();
    if (!handle || !handle->isVisible())
        return false;

    // The answer is the truth: wait (sleeping, not spinning) until the activation has
    // arrived or the time is up. The wait is for the window system alone: keys, clicks
    // and socket handlers stay queued until it is over, so that nothing the player or a
    // later start does runs inside it; timers and posted events still run, and may
    // even close or delete the window.
    return WaitUntil([&topLevel] { return !topLevel || topLevel->isActiveWindow(); }, ActivationWaitMs,
               QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers)
        && topLevel;
}

bool WindowsVersionSupported()
{
    return true;
}

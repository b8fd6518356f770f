#include "foreground.h"

#include "core/activationtoken.h"
#include "services/waits.h"
#include "services/waylandactivation.h"
#include "services/x11connection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

namespace {

// How long the window system may take to hand over the activation. On X11 it arrives
// as an event from the server (and through the window manager), usually within a few
// milliseconds; a window manager that refuses it never sends it.
constexpr quint32 ActivationWaitMs = 1000;

// Lets the next activation of the window carry the launcher's token: on Wayland the
// xdg-activation token itself, on X11 the launch time of a startup id, which the window
// manager compares with the time of the user's last action in another window.
void UseActivationToken(QWindow *window, const QByteArray &token, bool wayland)
{
    if (wayland) {
        ActivateWaylandWindow(window, token);
        return;
    }
    const quint32 time = ActivationToken::StartupTime(token);
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (time == 0 || !native || !window->screen())
        return;
    using SetTime = void (*)(QScreen *, quint32);
    // Qt's X11 connection takes a time only when it is later than the one it has. The
    // plugin hands its functions out under a general type; void (*)() is the way between.
    for (const char *name : { "setapptime", "setappusertime" }) {
        if (const auto function = native->nativeResourceFunctionForScreen(name))
            reinterpret_cast<SetTime>(reinterpret_cast<void (*)()>(function))(window->screen(), time);
    }
}

} // namespace

void RestoreMinimisedWindow(QWidget *window)
{
    // Restoring keeps a maximised window maximised, as a restore from the task bar does.
    if (window && window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
}

bool ForceForegroundWindow(QWidget *window, const QByteArray &activationToken)
{
    if (!window)
        return false;
    QPointer<QWidget> topLevel = window->window();
    // A closed (or never shown) window stays so: restoring it would bring back a window
    // the program is done with. A minimised window counts as visible.
    if (!topLevel->isVisible())
        return false;
    RestoreMinimisedWindow(topLevel);
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const bool valid = ActivationToken::IsValid(activationToken);
    if (valid && topLevel->windowHandle())
        UseActivationToken(topLevel->windowHandle(), activationToken, wayland);
    if (topLevel->isActiveWindow())
        return true;
    // Without a token Qt asks the compositor for one in the name of the window that has
    // the keyboard; when none of ours has it, nobody can give the activation.
    const bool activationCanCome = !wayland || valid || QGuiApplication::focusWindow();
    topLevel->raise();
    topLevel->activateWindow();
    if (valid && !wayland)
        EndX11Startup(topLevel, activationToken);
    // A window that is still being shown (called from its show event) becomes active only
    // once its platform window is shown after the event: the window system keeps the
    // request until then, and waiting here would only delay it.
    const QWindow *handle = topLevel->windowHandle();
    if (!handle || !handle->isVisible() || !activationCanCome)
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

void AskForAttention(QWidget *window)
{
    QWidget *topLevel = window ? window->window() : nullptr;
    if (!topLevel || !topLevel->isVisible() || topLevel->isActiveWindow())
        return;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        RequestWaylandAttention(topLevel->windowHandle());
        return;
    }
    // On X11 the urgency hint, which stays until the window is activated.
    QApplication::alert(topLevel);
}

bool WindowsVersionSupported()
{
    return true;
}

#include "fading.h"

#include "core/fadesequence.h"
#include "services/platformabilities.h"
#include "services/waits.h"
#include "services/x11connection.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Returns once the X server has carried out every request sent before.
void SyncWithServer(xcb_connection_t *connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Whether a compositing manager owns the screen: only then does the opacity show.
bool CompositorRuns(xcb_connection_t *connection)
{
    char *host = nullptr;
    int display = 0;
    int screenNumber = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber))
        std::free(host);
    else
        screenNumber = 0;
    const xcb_atom_t selection
        = X11Atom(connection, "_NET_WM_CM_S" + QByteArray::number(screenNumber), /*onlyIfExists=*/true);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

// How long a fade lasts where a compositor shows it: long enough to be seen as a fade,
// short enough not to hold up the player (nothing is handled meanwhile).
constexpr qint64 CompositedFadeNs = 200'000'000;

} // namespace

void FadeWindow(QWidget *window, bool fadeIn, int divider, int count)
{
    // Where the platform shows no opacity (Wayland), there is nothing to step through:
    // the window simply appears and vanishes, as the caller shows and hides it.
    if (!window || !CurrentAbilities().windowOpacity)
        return;
    QWidget *topLevel = window->window();
    // Qt only queues an opacity for the X server; in a loop that handles no events, all
    // the steps would arrive at once and the compositor would show just the last (measured
    // under Xvfb and xcompmgr: 7 of 63 steps reached the screen, within 7 ms). So every
    // step is carried out by the server before the next, and where a compositor shows the
    // opacity, the steps are spread evenly over a fifth of a second: the compositor has
    // time to paint them, and a fade never holds up the player for long. Without a
    // compositor the opacity shows nowhere and the window simply appears and vanishes, at
    // once. Either way no message is handled in between, so no other handler runs during
    // a fade; keys pressed meanwhile wait for what comes after it, and the keyboard flush
    // leaves them be.
    const FlushClockStop fading;
    xcb_connection_t *x11 = topLevel->testAttribute(Qt::WA_WState_Created) ? X11Connection() : nullptr;
    const bool paced = x11 && CompositorRuns(x11);
    const std::vector<int> steps = FadeSequence(fadeIn, divider, count);
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < steps.size(); ++i) {
        topLevel->setWindowOpacity(steps[i] / 255.0);
        if (!x11)
            continue;
        SyncWithServer(x11);
        if (paced) {
            // On a schedule, not a fixed pause per step: a slow round trip shortens the
            // next pause instead of lengthening the fade.
            const qint64 due = CompositedFadeNs * qint64(i + 1) / qint64(steps.size());
            const qint64 early = due - clock.nsecsElapsed();
            if (early > 0)
                QThread::usleep(static_cast<unsigned long>(early / 1000));
        }
    }
}

#include "fading.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

xcb_connection_t *X11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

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
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

// One frame of the window's screen, in microseconds.
unsigned long FrameMicroseconds(const QWidget *window)
{
    const QScreen *screen = window->screen();
    qreal rate = screen ? screen->refreshRate() : 0;
    if (rate < 24 || rate > 240)
        rate = 60;
    return static_cast<unsigned long>(1e6 / rate);
}

} // namespace

void FadeWindow(QWidget *window, bool fadeIn, int divider, int count)
{
    if (!window)
        return;
    QWidget *topLevel = window->window();
    // Qt only queues an opacity for the X server; in a loop that handles no events, all
    // the steps would arrive at once and the compositor would show just the last. So
    // every step is carried out by the server before the next, and where a compositor
    // shows the opacity, it stays for one frame of the screen, so that every step is
    // seen (measured under Xvfb and xcompmgr: without the frame 7 of 63 steps reached
    // the screen, within 7 ms). Without a compositor the opacity shows nowhere and the
    // window simply appears and vanishes. Either way no message is handled in between,
    // so no other handler runs during a fade.
    xcb_connection_t *x11 = topLevel->testAttribute(Qt::WA_WState_Created) ? X11Connection() : nullptr;
    const unsigned long holdUs = x11 && CompositorRuns(x11) ? FrameMicroseconds(topLevel) : 0;
    for (const int opacity : FadeSequence(fadeIn, divider, count)) {
        topLevel->setWindowOpacity(opacity / 255.0);
        if (x11) {
            SyncWithServer(x11);
            if (holdUs)
                QThread::usleep(holdUs);
        }
    }
}

#include "x11connection.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

xcb_connection_t *X11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void FlushX11Requests()
{
    if (xcb_connection_t *connection = X11Connection())
        xcb_flush(connection);
}

void GiveX11KeyboardTo(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection || !window || !window->isVisible() || window->isMinimized())
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

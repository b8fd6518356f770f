#include "x11windowclass.h"

#include "services/x11connection.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>
#include <string>

void SetX11WindowClass(QWidget *window, const char *className)
{
    xcb_connection_t *connection = X11Connection();
    if (!window || !connection)
        return;
    // WM_CLASS holds two strings, instance and class, each ended by a NUL byte.
    std::string value = className;
    value.push_back('\0');
    value += className;
    value.push_back('\0');
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_CLASS,
        XCB_ATOM_STRING, 8, uint32_t(value.size()), value.data());
    xcb_flush(connection);
}

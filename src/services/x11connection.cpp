/*
 * Small helpers over the XCB connection that Qt owns. Each fetches the connection through
 * X11Connection and does nothing, or returns false or none, when it is null. Requests that must
 * take effect at once are flushed before returning. XCB allocates each reply with malloc, and it
 * is freed here with std::free.
 */
#include "x11connection.h"

#include "core/activationtoken.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

xcb_connection_t *X11Connection()
{
    // qGuiApp is null before the application object exists, and the native interface is null on
    // any platform but xcb, so both cases end in null.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

quint32 X11Atom(xcb_connection_t *connection, const QByteArray &name, bool onlyIfExists)
{
    // Blocks for a round trip to the server. A failed request gives a null reply, which maps to
    // none.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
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

bool X11KeyIsDown(quint32 keyCode)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection || keyCode == 0 || keyCode > 255)
        return false;
    xcb_query_keymap_reply_t *reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    // The keymap holds one bit per key code in 32 bytes: byte keyCode/8, bit keyCode%8. Key code
    // 10, for example, is bit 2 (mask 4) of byte 1, and codes above 255 have no bit.
    const bool down = reply && (reply->keys[keyCode / 8] & (1u << (keyCode % 8)));
    std::free(reply);
    return down;
}

void EndX11Startup(QWidget *window, const QByteArray &startupId)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection || !window)
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t begin = X11Atom(connection, QByteArrayLiteral("_NET_STARTUP_INFO_BEGIN"));
    const xcb_atom_t more = X11Atom(connection, QByteArrayLiteral("_NET_STARTUP_INFO"));
    if (!screen || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    // The message and its closing zero byte, in pieces of 20 bytes: the first piece of
    // one type, the rest of another, all to the root window.
    QByteArray message = ActivationToken::StartupRemoveMessage(startupId);
    message.append('\0');
    // A 45-byte message plus its zero is 46 bytes, sent as pieces at 0, 20 and 40. The last piece
    // is 6 bytes long, and the event's zero initialisation fills the rest.
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = xcb_window_t(window->winId());
        event.type = at == 0 ? begin : more;
        const QByteArray piece = message.mid(at, 20);
        std::memcpy(event.data.data8, piece.constData(), size_t(piece.size()));
        // The event goes to the root window for clients that select property-change events there.
        xcb_send_event(
            connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
    xcb_flush(connection);
}

/*
 * Watches one X11 window for being wholly covered. The constructor adds visibility events to the
 * window's event mask on the server and installs this object as an application-wide native filter.
 * The filter picks that window's visibility notifications out of every xcb event and emits
 * coveredChanged only when the covered state flips.
 */
#include "x11covering.h"

#include "services/x11connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

X11CoverWatch::X11CoverWatch(QWidget *window)
    : QObject(window)
{
    xcb_connection_t *connection = X11Connection();
    if (!window || !connection)
        return;
    const auto id = xcb_window_t(window->winId());
    // Adds the visibility notifications to the events Qt has asked for; replacing them
    // would cut Qt off from its own.
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    // m_window stays 0 on every early return, which tells the destructor that no filter was
    // installed.
    m_window = id;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11CoverWatch::~X11CoverWatch()
{
    if (m_window != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11CoverWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event sent by another client; masking it off lets such events count
    // too.
    if ((event->response_type & ~0x80) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto *visibility = static_cast<const xcb_visibility_notify_event_t *>(message);
    if (visibility->window != m_window)
        return false;
    // Only fully obscured counts as covered; a partly obscured window is not.
    const bool covered = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    if (covered != m_covered) {
        m_covered = covered;
        emit coveredChanged(covered);
    }
    // Never consumes the event, so Qt still handles it.
    return false;
}

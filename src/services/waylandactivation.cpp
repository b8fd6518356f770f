#include "waylandactivation.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <cstring>

namespace {

void AddGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto **activation = static_cast<xdg_activation_v1 **>(data);
    if (!*activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *activation
            = static_cast<xdg_activation_v1 *>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void RemoveGlobal(void *, wl_registry *, uint32_t) { }

const wl_registry_listener RegistryListener { AddGlobal, RemoveGlobal };

} // namespace

bool ActivateWaylandWindow(QWindow *window, const QByteArray &token)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!window || !native || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
    if (!display || !surface)
        return false;

    // The registry is asked on a queue of ours: Qt's own queue (and its thread that
    // reads the connection) never sees these objects or their events.
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue);
    wl_registry *registry = wl_display_get_registry(wrapped);
    xdg_activation_v1 *activation = nullptr;
    wl_registry_add_listener(registry, &RegistryListener, &activation);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    if (activation) {
        if (answered)
            xdg_activation_v1_activate(activation, token.constData(), surface);
        xdg_activation_v1_destroy(activation);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_display_flush(display);
    wl_event_queue_destroy(queue);
    return answered && activation;
}

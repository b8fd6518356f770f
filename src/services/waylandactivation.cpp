#include "waylandactivation.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <cstring>
#include <functional>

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

void TokenDone(void *data, xdg_activation_token_v1 *, const char *token)
{
    *static_cast<QByteArray *>(data) = token;
}

const xdg_activation_token_v1_listener TokenListener { TokenDone };

// What a request of the activation protocol needs: the connection, an event queue of
// ours, the compositor's activation object bound on it, and the window's surface.
struct ActivationChannel
{
    wl_display *display;
    wl_event_queue *queue;
    xdg_activation_v1 *activation;
    wl_surface *surface;
};

// Runs request over the activation protocol for the window; false where the program is
// not on Wayland, the window has no surface yet or the compositor offers no activation.
bool WithActivation(QWindow *window, const std::function<bool(const ActivationChannel &)> &request)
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
    bool done = wl_display_roundtrip_queue(display, queue) >= 0 && activation;
    if (done)
        done = request({ display, queue, activation, surface });
    if (activation)
        xdg_activation_v1_destroy(activation);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_display_flush(display);
    wl_event_queue_destroy(queue);
    return done;
}

} // namespace

bool ActivateWaylandWindow(QWindow *window, const QByteArray &token)
{
    return WithActivation(window, [&token](const ActivationChannel &channel) {
        xdg_activation_v1_activate(channel.activation, token.constData(), channel.surface);
        return true;
    });
}

bool RequestWaylandAttention(QWindow *window)
{
    return WithActivation(window, [](const ActivationChannel &channel) {
        // A token asked for without the serial of a player's input grants no activation:
        // the compositor marks the window as wanting attention instead (GNOME tells that
        // the program is ready, Plasma lights its entry in the task bar).
        xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(channel.activation);
        QByteArray token;
        xdg_activation_token_v1_add_listener(request, &TokenListener, &token);
        xdg_activation_token_v1_set_surface(request, channel.surface);
        xdg_activation_token_v1_commit(request);
        const bool answered = wl_display_roundtrip_queue(channel.display, channel.queue) >= 0 && !token.isEmpty();
        if (answered)
            xdg_activation_v1_activate(channel.activation, token.constData(), channel.surface);
        xdg_activation_token_v1_destroy(request);
        return answered;
    });
}

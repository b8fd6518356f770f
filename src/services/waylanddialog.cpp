#include "waylanddialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "gtk-shell-v1-client-protocol.h"

#include <cstring>

namespace {

void AddGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto **shell = static_cast<gtk_shell1 **>(data);
    if (!*shell && std::strcmp(interface, gtk_shell1_interface.name) == 0)
        *shell = static_cast<gtk_shell1 *>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
}

void RemoveGlobal(void *, wl_registry *, uint32_t) { }

const wl_registry_listener RegistryListener { AddGlobal, RemoveGlobal };

// The compositor's shell extension, asked for once for the program's run, on an event
// queue of its own that nobody reads: Qt never sees these objects or their events, and
// the few events they bring (the extension's capabilities) stay there. Null where the
// compositor has none.
gtk_shell1 *GtkShell(wl_display *display)
{
    static gtk_shell1 *shell = nullptr;
    static bool asked = false;
    if (asked)
        return shell;
    asked = true;
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue);
    wl_registry *registry = wl_display_get_registry(wrapped);
    wl_registry_add_listener(registry, &RegistryListener, &shell);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    return shell;
}

void MarkModal(QWindow *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
    gtk_shell1 *shell = display && surface ? GtkShell(display) : nullptr;
    if (!shell)
        return;
    // The surface's extension object is needed for this one request; what the compositor
    // sends it later is dropped once the object is gone here.
    gtk_surface1 *extension = gtk_shell1_get_gtk_surface(shell, surface);
    gtk_surface1_set_modal(extension);
    gtk_surface1_destroy(extension);
    wl_display_flush(display);
}

// Marks its window at the first expose: the compositor knows the window by then, and
// the window's first picture, which has the compositor place it, is drawn only after
// the expose has been handled.
class FirstExposeWatch : public QObject
{
public:
    explicit FirstExposeWatch(QWindow *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            MarkModal(static_cast<QWindow *>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MarkWaylandDialog(QWindow *window)
{
    if (window && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new FirstExposeWatch(window);
}

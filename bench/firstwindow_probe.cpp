// Measures the time from launching a program to the mapping of its first window: watches
// the X screen's root for mapped windows before it starts the program, then takes the
// moment of the first map of a window that the program owns (_NET_WM_PID); under a
// reparenting window manager that is the frame around the program's window. Prints the
// milliseconds and ends the program (SIGTERM), or prints "-" when no window came within
// 20 seconds.
// Usage: firstwindow_probe <program> [arguments...]
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Whether the window, or one of the windows a window manager's frame holds around it,
// belongs to the process.
bool ownedBy(xcb_connection_t *connection, xcb_atom_t wmPid, xcb_window_t window, pid_t pid, int depth = 0)
{
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    bool owned = property && xcb_get_property_value_length(property) == 4
        && *static_cast<const uint32_t *>(xcb_get_property_value(property)) == uint32_t(pid);
    std::free(property);
    if (owned || depth == 3)
        return owned;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; !owned && i < xcb_query_tree_children_length(tree); ++i)
        owned = ownedBy(connection, wmPid, children[i], pid, depth + 1);
    std::free(tree);
    return owned;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: firstwindow_probe <program> [arguments...]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "firstwindow_probe: no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t wmPid = atom(connection, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *error = xcb_request_check(connection, selected)) {
        std::fprintf(stderr, "firstwindow_probe: cannot watch the root window (error %d)\n", error->error_code);
        return 2;
    }

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = Clock::now();
    if (posix_spawn(&child, argv[1], &quiet, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "firstwindow_probe: cannot start %s\n", argv[1]);
        return 2;
    }

    const auto limit = start + std::chrono::seconds(20);
    double ms = -1;
    pollfd watch { xcb_get_file_descriptor(connection), POLLIN, 0 };
    while (ms < 0 && Clock::now() < limit) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection))
                break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now());
            poll(&watch, 1, int(std::max<long long>(1, left.count())));
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto when = Clock::now();
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (ownedBy(connection, wmPid, map->window, child))
                ms = std::chrono::duration<double, std::milli>(when - start).count();
        }
        std::free(event);
    }

    if (ms < 0)
        std::printf("-\n");
    else
        std::printf("%.1f\n", ms);
    std::fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    return ms < 0 ? 1 : 0;
}

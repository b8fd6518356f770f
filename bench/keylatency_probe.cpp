// Measures how long a key takes to change the picture in a region of the X screen: waits
// for the region to change by itself (the game's falling piece) and rest again, so that
// the next fall is far off, then sends the key with xdotool and reads the region over and over until it
// differs from before the key. Prints one line per key: "<key> <milliseconds>", or
// "<key> -" when nothing changed within a second.
// Usage: keylatency_probe <x> <y> <width> <height> <count> <key>...  (keys taken in turn)
#include <xcb/xcb.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Region
{
    xcb_connection_t *connection;
    xcb_window_t root;
    int16_t x, y;
    uint16_t width, height;

    std::vector<uint8_t> grab() const
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, width, height, ~0u), nullptr);
        if (!image)
            return {};
        const uint8_t *bytes = xcb_get_image_data(image);
        std::vector<uint8_t> pixels(bytes, bytes + xcb_get_image_data_length(image));
        std::free(image);
        return pixels;
    }

    // Reads the region until it differs from before; the time of the first differing read.
    bool waitForChange(const std::vector<uint8_t> &before, Clock::duration limit, Clock::time_point &when,
        std::vector<uint8_t> *after = nullptr) const
    {
        const auto start = Clock::now();
        while (Clock::now() - start < limit) {
            std::vector<uint8_t> now = grab();
            when = Clock::now();
            if (!now.empty() && now != before) {
                if (after)
                    *after = std::move(now);
                return true;
            }
        }
        return false;
    }
};

pid_t sendKey(const char *key)
{
    const char *argv[] = { "xdotool", "key", key, nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return -1;
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 7)
        return 2;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const Region region { connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root,
        int16_t(std::atoi(argv[1])), int16_t(std::atoi(argv[2])), uint16_t(std::atoi(argv[3])),
        uint16_t(std::atoi(argv[4])) };
    const int count = std::atoi(argv[5]);
    const int keys = argc - 6;

    for (int i = 0; i < count; ++i) {
        const char *key = argv[6 + i % keys];
        std::vector<uint8_t> picture = region.grab();
        Clock::time_point when;
        // A fall: the next one is a game-loop pass or more away. Its picture may reach the
        // screen in parts; the key goes once the region has rested for 30 ms.
        if (!region.waitForChange(picture, std::chrono::seconds(2), when, &picture)) {
            std::printf("%s -\n", key);
            continue;
        }
        while (region.waitForChange(picture, std::chrono::milliseconds(30), when, &picture)) { }
        const auto sent = Clock::now();
        const pid_t pid = sendKey(key);
        const bool changed = region.waitForChange(picture, std::chrono::seconds(1), when);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        if (changed)
            std::printf("%s %.1f\n", key, std::chrono::duration<double, std::milli>(when - sent).count());
        else
            std::printf("%s -\n", key);
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}

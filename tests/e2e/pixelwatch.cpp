// Watches one pixel of the X screen: reads it over and over for the given time and
// prints each new colour as "<milliseconds since start> #RRGGBB", one a line. Far faster
// than a screenshot, so that the steps of a fade that lasts a second can be seen.
// Usage: pixelwatch <x> <y> <milliseconds>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const auto duration = std::chrono::milliseconds(std::atoi(argv[3]));
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto start = std::chrono::steady_clock::now();
    long last = -1;
    for (auto now = start; now - start < duration; now = std::chrono::steady_clock::now()) {
        xcb_get_image_reply_t *image = xcb_get_image_reply(connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr);
        if (!image)
            continue;
        // A 24-bit screen keeps a pixel in 32 bits, blue in the lowest byte.
        const auto *bytes = xcb_get_image_data(image);
        const long colour = long(bytes[2]) << 16 | long(bytes[1]) << 8 | long(bytes[0]);
        std::free(image);
        if (colour != last) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
            std::printf("%lld #%06lX\n", static_cast<long long>(ms), colour);
            std::fflush(stdout);
            last = colour;
        }
    }
    xcb_disconnect(connection);
    return 0;
}

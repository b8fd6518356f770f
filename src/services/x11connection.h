#pragma once

struct xcb_connection_t;

// The program's connection to the X server, or null where it runs on another platform
// (Wayland, offscreen) or before the application object exists.
xcb_connection_t *X11Connection();

#!/usr/bin/env bash
# Runs a command on the X11 platform of a private Xvfb (1024x768) whose work area leaves
# out a 68-pixel panel at the bottom, as a desktop's task bar does; the command may set
# another work area (the root window's _NET_WORKAREA).
set -uo pipefail
source "$(dirname "$0")/../e2e/xvfb-session.sh"
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 0, 1024, 700' || exit 1
export QT_QPA_PLATFORM=xcb
"$@"

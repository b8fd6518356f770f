#!/usr/bin/env bash
# Runs a command on the X11 platform of a private Xvfb.
set -uo pipefail
source "$(dirname "$0")/../e2e/xvfb-session.sh"
export QT_QPA_PLATFORM=xcb
"$@"

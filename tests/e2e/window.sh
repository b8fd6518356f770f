#!/usr/bin/env bash
# The main window as the window manager and other programs see it: a fixed size in its
# size hints (minimum = maximum = 377 x 461 in the program's pixels) and the game's own
# icon, at the sizes drawn for it. On the desktop the window manager can
# neither resize it (Alt + right-drag), nor maximise it, nor make it fill the screen:
# each time it keeps its size and place and the game goes on showing.
# Usage: window.sh <path to Quaxel> <folder for screenshots of a failed run>
# With E2E_DESKTOP=1 (and under with-soundserver.sh) it runs on a desktop: window
# manager, compositor, sound server, screen scale 2.
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"
icons=$(cd "$(dirname "$0")/../../resources/appicon" && pwd)

start_game "$program"
win=$(main_window) || fail "no window of class TQuaxelForm"
sleep 1.5 # the fade-in
s=$e2e_scale
W=$((377 * s)) H=$((461 * s))

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q "program specified minimum size: $W by $H" <<<"$hints" || fail "minimum size not ${W}x$H: $hints"
grep -q "program specified maximum size: $W by $H" <<<"$hints" || fail "maximum size not ${W}x$H: $hints"

# _NET_WM_ICON holds, one after the other, width, height and width x height ARGB pixels.
# The sizes task bars and switchers use are there, each one drawn for it the picture of
# its file (at scale 2 Qt offers the sizes twice as large, one of them scaled).
xprop -id "$win" -notype 32c _NET_WM_ICON >"$e2e_tmp/icon.txt"
for size in 16 24 32 48 64 128; do
    convert "$icons/quaxel-$size.png" -depth 8 rgba:"$e2e_tmp/icon-$size.rgba"
done
python3 - "$e2e_tmp/icon.txt" "$e2e_tmp" <<'PY' || fail "the window does not show the game's icon"
import sys
text = open(sys.argv[1]).read()
if "=" not in text:
    sys.exit("no _NET_WM_ICON: " + text.strip())
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
found = {}
while len(values) >= 2:
    w, h = values[0], values[1]
    found[w] = values[2:2 + w * h]
    values = values[2 + w * h:]
if not {32, 48, 64, 128} <= set(found):
    sys.exit(f"icon sizes {sorted(found)}, not those of the task bar and the window switcher")
for size in set(found) & {16, 24, 32, 48, 64, 128}:
    raw = open(f"{sys.argv[2]}/icon-{size}.rgba", "rb").read()
    wanted = [raw[i + 3] << 24 | raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2] for i in range(0, len(raw), 4)]
    if found[size] != wanted:
        sys.exit(f"the icon of {size} pixels is not the game's")
PY

[[ "${E2E_DESKTOP:-0}" == 1 ]] || { echo "window: passed (size hints, icon)"; exit 0; }

# Each action of the window manager leaves the window's size as it was, and its place
# too where the action would have moved it; the game goes on showing inside it.
before() { eval "$(xdotool getwindowgeometry --shell "$win")"; X0=$X Y0=$Y; }
unchanged() {
    sleep 1
    local a
    a=$(shot "$1")
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [[ $WIDTH == "$W" && $HEIGHT == "$H" ]] || fail "after $1 the window is ${WIDTH}x$HEIGHT, not ${W}x$H"
    [[ $2 == any || ($X == "$X0" && $Y == "$Y0") ]] || fail "after $1 the window stands at $X,$Y, not $X0,$Y0"
    xprop -id "$win" _NET_WM_STATE | grep -Eq 'MAXIMIZED|FULLSCREEN' \
        && fail "after $1 the window is still marked $(xprop -id "$win" _NET_WM_STATE)"
    [[ $(pixel "$a" "$X" "$Y") == "#335EA8" ]] || fail "after $1 the window's border is not where the window is"
}

# Openbox resizes with Alt and the right mouse button dragged. The window itself moves
# when dragged with any button, so only its size counts here.
before
xdotool mousemove $((X0 + W / 2)) $((Y0 + H / 2))
xdotool keydown alt mousedown 3
for step in 1 2 3 4 5; do
    xdotool mousemove $((X0 + W / 2 + 40 * step)) $((Y0 + H / 2 + 40 * step))
    sleep 0.1
done
xdotool mouseup 3 keyup alt
unchanged "Alt + right-drag" any

before
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
unchanged maximise same
before
wmctrl -i -r "$win" -b add,fullscreen
unchanged "full screen" same

quit_with_f10
echo "window: passed (size hints, icon, no resize, maximise or full screen by the window manager)"

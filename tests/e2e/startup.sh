#!/usr/bin/env bash
# The real program's start under Xvfb: the pointer goes to the screen centre and the
# bird greets there with its balloon while no main window is shown; then the bird is
# gone and the main window (class TQuaxelForm) is shown and active. A second start ends
# at once with exit code 0 and brings the first forward (on the desktop: restored from
# minimised). While the main window appears and while it closes, its top-left pixel is
# watched: on the desktop, with a compositor, it passes through the steps between the
# window's colour and what lies below; on a bare X server the window simply appears and
# vanishes.
# Usage: startup.sh <path to Quaxel> <folder for screenshots of a failed run> <path to pixelwatch>
# With E2E_DESKTOP=1 (and under with-soundserver.sh) it runs on a desktop: window
# manager, compositor, sound server, screen scale 2.
set -uo pipefail
program=$1
shots=$2
pixelwatch=$3
source "$(dirname "$0")/xvfb-session.sh"

desktop=${E2E_DESKTOP:-0}
s=$e2e_scale
read -r SW SH < <(xdotool getdisplaygeometry)
visible() { xdotool search --onlyvisible "$@" 2>/dev/null; }
balloons() { visible --class TBalloon; }
# The window with the keyboard: the window manager's active window on the desktop, the
# focus window of the bare server.
active() { if [[ $desktop == 1 ]]; then xdotool getactivewindow 2>/dev/null; else xdotool getwindowfocus 2>/dev/null; fi; }
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# How many colours of a pixel's watch lie between its first and its last colour, channel
# by channel (a fade's steps), and how long the fade took on the screen: from the first
# change away from the first colour to the first sight of the last; prints
# "first last count milliseconds".
fade_steps() {
    python3 - "$1" <<'PY'
import sys
seen = [line.split() for line in open(sys.argv[1]) if line.strip()]
times, colours = [int(t) for t, _ in seen], [c for _, c in seen]
rgb = lambda c: [int(c[i:i + 2], 16) for i in (1, 3, 5)]
a, b = rgb(colours[0]), rgb(colours[-1])
between = lambda c: all(min(p, q) - 2 <= v <= max(p, q) + 2 for v, p, q in zip(rgb(c), a, b))
took = times[colours.index(colours[-1])] - times[1] if len(times) > 1 else 0
print(colours[0], colours[-1], len({c for c in colours[1:-1] if between(c)}), took)
PY
}
# With a compositor the steps of a fade show, and the whole fade stays short (200 ms
# meant; the bound leaves room for a loaded machine); without one the window simply
# appears or vanishes. A screen at 60 Hz shows twelve frames in 200 ms; here the
# compositor paints more steps than that unless the machine is busy, and ten in-between
# colours are a fade seen step by step. Arguments: steps seen, milliseconds, which fade.
check_fade() {
    if [[ $desktop == 1 ]]; then
        (($1 >= 10)) || fail "only $1 steps of the $3 reached the screen"
        (($2 <= 400)) || fail "the $3 took $2 ms on the screen"
    else
        (($1 == 0)) || fail "$1 in-between colours in the $3 without a compositor"
    fi
}

xdotool mousemove 5 5
start_game "$program"

# The greeting: the bird in the middle of the screen with its balloon, over the pointer.
bird=""
for _ in $(seq 200); do
    bird=$(visible --name '^Form_Vogel$' | head -n1)
    [[ -n "$bird" && -n "$(balloons)" ]] && break
    sleep 0.05
done
[[ -n "$bird" ]] || fail "no bird at the start"
# The main window will stand in the middle of the screen (in the program's pixels, Qt's
# centre of a rectangle: its middle rounded down). Its top-left pixel is watched from
# now on, when the compositor has long painted what lies below.
MX0=$((((SW / s - 1) / 2 - 188) * s)) MY0=$((((SH / s - 1) / 2 - 230) * s))
"$pixelwatch" "$MX0" "$MY0" 20000 >"$e2e_tmp/fade-in.log" &
watch_in=$!
e2e_helpers+=("$watch_in")
[[ -n "$(balloons)" ]] || fail "the bird says nothing"
shot greeting >/dev/null
[[ -z "$(visible --class TQuaxelForm)" ]] || fail "the main window is shown while the bird greets"
eval "$(xdotool getwindowgeometry --shell "$bird")"
[[ $WIDTH == $((55 * s)) && $HEIGHT == $((85 * s)) ]] || fail "bird window ${WIDTH}x$HEIGHT, expected $((55 * s))x$((85 * s))"
[[ $X == $(((SW / s - 55) / 2 * s)) && $Y == $(((SH / s - 85) / 2 * s)) ]] \
    || fail "bird at $X,$Y on a ${SW}x$SH screen, not centred"
eval "$(xdotool getmouselocation --shell | sed 's/^/M/')"
[[ $MX == $((SW / 2)) && $MY == $((SH / 2)) ]] || fail "pointer at $MX,$MY, not at the screen centre"

# Then the main window, and the bird gone.
win=$(main_window) || fail "no main window"
[[ -z "$(visible --name '^Form_Vogel$')" ]] || fail "the bird outlived the greeting"
[[ -z "$(balloons)" ]] || fail "the bird's balloon outlived the greeting"
for _ in $(seq 50); do [[ "$(active)" == "$win" ]] && break; sleep 0.1; done
[[ "$(active)" == "$win" ]] || fail "the main window is not active after the start"
sleep 1.5 # the fade-in
shot main >/dev/null
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ $X == "$MX0" && $Y == "$MY0" ]] || fail "main window at $X,$Y, not centred at $MX0,$MY0"
kill "$watch_in"
read -r first last steps_in took_in < <(fade_steps "$e2e_tmp/fade-in.log")
[[ $last == "#335EA8" ]] || fail "the main window's pixel ended the fade-in as $last"
check_fade "$steps_in" "$took_in" fade-in
# Not seen in its own colour before the fade-in: no flash of the opaque window first.
opaque_at=$(awk '$2 == "#335EA8" { print NR; exit }' "$e2e_tmp/fade-in.log")
[[ $desktop == 1 ]] && ((opaque_at < 20)) && fail "the main window showed opaque before its fade-in"

# A second start ends at once, silently, and brings the first forward.
if [[ $desktop == 1 ]]; then
    xdotool windowminimize --sync "$win"
    mapped "$win" && fail "the main window did not minimise"
fi
began=$(date +%s%N)
"$e2e_tmp/bin/Quaxel" >"$e2e_tmp/second.log" 2>&1
code=$?
second_took=$((($(date +%s%N) - began) / 1000000))
[[ $code == 0 ]] || fail "the second start ended with $code"
((second_took < 5000)) || fail "the second start took $second_took ms"
[[ $(visible --class TQuaxelForm | wc -l) == 1 ]] || fail "not exactly one main window after the second start"
for _ in $(seq 50); do mapped "$win" && [[ "$(active)" == "$win" ]] && break; sleep 0.1; done
mapped "$win" || fail "the second start did not restore the main window"
[[ "$(active)" == "$win" ]] || fail "the second start did not bring the main window forward"
sleep 0.5
shot forward >/dev/null

# The fade-out, watched on the window's top-left pixel (its border).
eval "$(xdotool getwindowgeometry --shell "$win")"
"$pixelwatch" "$X" "$Y" 8000 >"$e2e_tmp/fade.log" &
watch_pid=$!
e2e_helpers+=("$watch_pid")
sleep 0.3
quit_with_f10
wait "$watch_pid"

read -r first last steps took < <(fade_steps "$e2e_tmp/fade.log")
[[ $first == "#335EA8" ]] || fail "the watched pixel started as $first, not the window's colour"
check_fade "$steps" "$took" fade-out
echo "start-up OK (scale $s; second start $second_took ms; fade steps seen: $steps_in in $took_in ms, $steps out $took ms)"

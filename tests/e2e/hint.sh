#!/usr/bin/env bash
# The hint balloon of the real program under Xvfb: rests the pointer on a tool button,
# finds the balloon window by its class, checks its place beside the logo, its shape
# (pixels outside the rounded body and the arrow show what lies below), that it took
# no focus, and that it is gone two seconds later.
# Usage: hint.sh <path to Quaxel> <folder for screenshots of a failed run>
# With E2E_DESKTOP=1 (and under with-soundserver.sh) it runs on a desktop: window
# manager, compositor, screen scale 2.
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"

balloons() { xdotool search --onlyvisible --class TBalloon 2>/dev/null; }

start_game "$program"
win=$(main_window) || fail "no window of class TQuaxelForm"
sleep 2 # the fade-in
eval "$(xdotool getwindowgeometry --shell "$win")"
MX=$X MY=$Y
s=$e2e_scale
cx() { echo $((MX + s * (1 + $1))); }
cy() { echo $((MY + s * (1 + $1))); }

# The playing field has no hint: resting there shows no balloon.
xdotool mousemove "$(cx 150)" "$(cy 250)"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.5
[[ -z "$(balloons)" ]] || fail "a balloon without a hint"
before=$(shot before)
focus=$(xdotool getwindowfocus)

# On the mail button ("E-Mail an Autor").
now_ms() { echo $(($(date +%s%N) / 1000000)); }
sleep_until() { local left=$(($1 - $(now_ms))); ((left > 0)) && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"; }
xdotool mousemove "$(cx 23)" "$(cy 87)"
rested=$(now_ms)
# Its place is read first and the screen taken next, while it surely stands: on a
# loaded machine every tool call takes its while, and the balloon lives two seconds.
balloon=""
for _ in $(seq 30); do
    balloon=$(balloons | head -n1)
    [[ -n "$balloon" ]] && break
    sleep 0.05
done
[[ -n "$balloon" ]] || fail "no balloon of class TBalloon while the pointer rests on a button"
place=$(xdotool getwindowgeometry --shell "$balloon") || fail "the balloon vanished at once"
during=$(shot during)
eval "$place"
BX=$X BY=$Y BW=$WIDTH BH=$HEIGHT
# The arrow's tip is 2 pixels above the logo's top right corner (logo at 52,7 in the
# client area, 23 wide, measured from the window's outer edge); the arrow stands 20
# pixels in from the balloon's left edge.
[[ $BX == $((MX + s * (52 + 23 - 20))) ]] || fail "balloon left at $BX, expected $((MX + s * 55))"
[[ $((BY + BH)) == $((MY + s * (7 - 2))) ]] || fail "balloon bottom at $((BY + BH)), expected $((MY + s * 5))"
[[ "$(xdotool getwindowfocus)" == "$focus" ]] || fail "the balloon took the focus"

# Inside: the steel-blue body and its white outline.
[[ $(pixel "$during" $((BX + BW / 2)) $((BY + 5 * s))) == "#3A6EA5" ]] || fail "balloon body is not steel blue"
[[ $(pixel "$during" $((BX + BW / 2)) "$BY") == "#FFFFFF" ]] || fail "no white outline on top"
# Outside the shape but inside the window's box: the cut top-left corner, and the
# arrow's band right of the arrow (over the main window's border).
for spot in "$BX $BY" "$((BX + BW - 1)) $BY" "$((BX + BW - 5 * s)) $((BY + BH - 3 * s))" \
    "$((BX + 45 * s)) $((BY + BH - 2 * s))"; do
    read -r px py <<<"$spot"
    [[ $(pixel "$during" "$px" "$py") == $(pixel "$before" "$px" "$py") ]] \
        || fail "pixel $px,$py outside the balloon's shape does not show what lies below"
done

# Shown when the pointer came to rest, it closes two seconds later.
if (($(now_ms) < rested + 1500)); then
    sleep_until $((rested + 1500))
    [[ -n "$(balloons)" ]] || fail "the balloon closed before its two seconds"
fi
sleep_until $((rested + 2700))
[[ -z "$(balloons)" ]] || { shot after >/dev/null; fail "the balloon is still there after 2.7 seconds"; }

kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
echo "hint balloon OK (scale $s)"

#!/usr/bin/env bash
# The outlines of the real program under Xvfb, on screenshots: every frame of the main
# window a closed outline of even lines, its border all round, the tool buttons' edges
# closed; then, with the window at the very top of the screen, the hint balloon on the
# screen (turned to hang below its tip) and its outline closed.
# Usage: frames.sh <path to Quaxel> <folder for screenshots of a failed run> <path to framecheck>
# With E2E_DESKTOP=1 (and under with-soundserver.sh) it runs on a desktop: window
# manager, compositor, screen scale E2E_SCALE (2 unless set). With E2E_FONT_DPI the
# bare X server's screen setting is that many dots per inch, which Qt turns into a
# scale (144: 1.5); the program must start on its 1024 x 768 screen all the same.
set -uo pipefail
program=$1
shots=$2
framecheck=$3
source "$(dirname "$0")/xvfb-session.sh"

s=$e2e_scale
[[ -n "${E2E_FONT_DPI:-}" ]] && s=$(awk "BEGIN { print $e2e_scale * $E2E_FONT_DPI / 96 }")
# Screen coordinates of a pixel of the client area, at the scale (rounded down).
cx() { awk "BEGIN { print int($MX + $s * (1 + $1)) }"; }
cy() { awk "BEGIN { print int($MY + $s * (1 + $1)) }"; }
# Cuts a region WxH+X+Y out of a screenshot; prints the new file's path.
cut() { convert "$1" -crop "$2" +repage "${1%.png}-$3.png"; echo "${1%.png}-$3.png"; }
balloons() { xdotool search --onlyvisible --class TBalloon 2>/dev/null; }

start_game "$program"
win=$(main_window) || { cat "$e2e_tmp/app.log"; fail "no window of class TQuaxelForm (refused to start?)"; }
sleep 2 # the fade-in
eval "$(xdotool getwindowgeometry --shell "$win")"
MX=$X MY=$Y
# The pointer rests on the playing field, where nothing has a hint or a hover look.
xdotool mousemove "$(cx 150)" "$(cy 250)"
sleep 0.5
window=$(cut "$(shot window)" "${WIDTH}x${HEIGHT}+$MX+$MY" cut)
"$framecheck" window "$window" "$s" || fail "the main window's outlines at scale $s"

# At the top of the screen, where the desktop keeps a window that was dragged above it:
# the logo's hint has no room above its tip.
xdotool windowmove "$win" "$MX" 0
sleep 0.6 # the title timer's tick
eval "$(xdotool getwindowgeometry --shell "$win")"
MX=$X MY=$Y
((MY <= 2)) || fail "the window did not go to the top of the screen (y = $MY)"
xdotool mousemove "$(cx 150)" "$(cy 250)"
sleep 0.3
before=$(shot before)
xdotool mousemove "$(cx 23)" "$(cy 87)" # the mail button
sleep 0.6
balloon=$(balloons | head -n1)
[[ -n "$balloon" ]] || fail "no balloon while the pointer rests on the mail button"
during=$(shot during)
eval "$(xdotool getwindowgeometry --shell "$balloon")"
read -r SW SH < <(xdotool getdisplaygeometry)
((X >= 0 && Y >= 0 && X + WIDTH <= SW && Y + HEIGHT <= SH)) \
    || fail "the balloon at $X,$Y (${WIDTH}x$HEIGHT) leaves the ${SW}x$SH screen"
box="${WIDTH}x${HEIGHT}+$X+$Y"
"$framecheck" balloon "$(cut "$before" "$box" balloon)" "$(cut "$during" "$box" balloon)" \
    || fail "the balloon's outline at scale $s"

kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
echo "frames and balloon OK (scale $s)"

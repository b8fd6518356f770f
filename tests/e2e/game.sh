#!/usr/bin/env bash
# Plays the real program under Xvfb: finds its window, checks the screen, starts a
# game, moves and pauses the piece and ends the program with F10 and Enter.
# Usage: game.sh <path to Quaxel> <folder for screenshots of a failed run>
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"

# A copy of the program in a folder of its own, so its high-score file lands there.
mkdir -p "$e2e_tmp/bin"
cp "$program" "$e2e_tmp/bin/Quaxel"
export ALSA_CONFIG_PATH=$(dirname "$0")/../services/fixtures/nodevice.asoundrc
export QT_FONT_DPI=96


shot() { import -window root "$e2e_tmp/$1.png"; echo "$e2e_tmp/$1.png"; }
fail() {
    echo "FAIL: $*"
    rm -rf "$shots"; mkdir -p "$shots"; cp "$e2e_tmp"/*.png "$shots"/ 2>/dev/null
    echo "screenshots kept in $shots"
    exit 1
}

"$e2e_tmp/bin/Quaxel" >"$e2e_tmp/app.log" 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --class TQuaxelForm | head -n1) || fail "no window of class TQuaxelForm"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ "$WIDTH" == 377 && "$HEIGHT" == 461 ]] || fail "window is ${WIDTH}x$HEIGHT, not 377x461"
xdotool mousemove $((X + 150)) $((Y + 5))
xdotool windowfocus --sync "$win" 2>/dev/null
# Screen coordinates of a point in the client area (inside the 1-pixel border).
cx() { echo $((X + 1 + $1)); }
cy() { echo $((Y + 1 + $1)); }

s=$(shot start)
[[ $(pixel "$s" "$X" "$Y") == "#335EA8" ]] || fail "border is not the window colour"
[[ $(pixel "$s" "$(cx 5)" "$(cy 200)") == "#D1E1FA" ]] || fail "tool column frame missing"
[[ $(pixel "$s" "$(cx 300)" "$(cy 260)") == "#335EA8" ]] || fail "preview should be hidden before a game"
field="201x402+$(cx 49)+$(cy 49)"
preview="73x67+$(cx 266)+$(cy 202)"

xdotool key s
sleep 0.8
a=$(shot started)
(( $(colours "$a" "$preview") > 1 )) || fail "no next piece in the preview"
sleep 0.8
b=$(shot falling)
same_region "$a" "$b" "$field" && fail "the piece does not fall"

# Six steps left bring any piece to the left wall (every shape has a cell in its box's
# first column); dropped there, it fills a cell of column 0 near the floor, which the
# piece would never reach without the arrows.
bottom_filled() {
    local r colour
    for r in 16 17 18 19; do
        colour=$(pixel "$1" "$(cx $((48 + 20 * $2 + 11)))" "$(cy $((48 + 20 * r + 11)))")
        case "$colour" in
            "#00FFFF"|"#0000FF"|"#FFFF00"|"#FF00FF"|"#FF0000"|"#800000"|"#C0C0C0"|"#008080"|"#A6CAF0") return 0 ;;
        esac
    done
    return 1
}
bottom_left_filled() { bottom_filled "$1" 0; }
bottom_left_filled "$b" && fail "column 0 is filled before any move"
xdotool key --delay 80 Left Left Left Left Left Left Down
sleep 0.3
c=$(shot moved)
bottom_left_filled "$c" || fail "the arrows did not move the piece to the left wall"

# The digits of the main keyboard move the same way, also with Shift ('^' and '@' on
# this server's US layout): the next piece to the right wall and dropped there.
bottom_filled "$c" 9 && fail "column 9 is filled before the piece went right"
xdotool key --delay 80 shift+6 shift+6 shift+6 shift+6 shift+6 shift+6 shift+2
sleep 0.3
c2=$(shot shifted-digits)
bottom_filled "$c2" 9 || fail "Shift+6 and Shift+2 did not move the piece to the right wall"

xdotool key p
sleep 0.3
d=$(shot paused)
sleep 1.2
e=$(shot still-paused)
same_region "$d" "$e" "$field" || fail "the piece fell during the pause"
xdotool key w

xdotool key F10
sleep 1
shot question >/dev/null
xdotool key Return
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "program still running after F10 and Enter"
wait "$app_pid"
code=$?
app_pid=""
[[ $code == 0 ]] || { cat "$e2e_tmp/app.log"; fail "exit code $code"; }
# QUAXEL_E2E_KEEP=folder keeps the screenshots of a passing run too.
[[ -n "${QUAXEL_E2E_KEEP:-}" ]] && { mkdir -p "$QUAXEL_E2E_KEEP"; cp "$e2e_tmp"/*.png "$QUAXEL_E2E_KEEP"/; }
echo "end-to-end game: passed"

#!/usr/bin/env bash
# Plays the real program under Xvfb: finds its window, checks the screen, starts a
# game, moves and pauses the piece, starts new games in the middle of one, watches
# the preview, resumes with W right after closing the pause notice and ends the
# program with F10 and Enter.
# Usage: game.sh <path to Quaxel> <folder for screenshots of a failed run>
# With E2E_DESKTOP=1 (and under with-soundserver.sh) it plays on a desktop: window
# manager, compositor, sound server with sounds on, screen scale 2.
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"

start_game "$program"
win=$(main_window) || fail "no window of class TQuaxelForm"
sleep 2 # the fade-in
eval "$(xdotool getwindowgeometry --shell "$win")"
s=$e2e_scale
[[ "$WIDTH" == $((377 * s)) && "$HEIGHT" == $((461 * s)) ]] || fail "window is ${WIDTH}x$HEIGHT, not 377x461 at scale $s"
xdotool mousemove $((X + 150 * s)) $((Y + 5 * s))
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null
# Screen coordinates of a layout pixel of the client area (inside the 1-pixel border;
# a line starts at its layout pixel's top left screen pixel at every scale),
# and a region WxH at X,Y of the client area.
cx() { echo $((X + s * (1 + $1))); }
cy() { echo $((Y + s * (1 + $1))); }
region() { echo "$(($1 * s))x$(($2 * s))+$((X + s * (1 + $3)))+$((Y + s * (1 + $4)))"; }

a=$(shot start)
[[ $(pixel "$a" "$X" "$Y") == "#335EA8" ]] || fail "border is not the window colour"
[[ $(pixel "$a" "$(cx 5)" "$(cy 200)") == "#D1E1FA" ]] || fail "tool column frame missing"
[[ $(pixel "$a" "$(cx 300)" "$(cy 260)") == "#335EA8" ]] || fail "preview should be hidden before a game"
field=$(region 201 402 49 49)
preview=$(region 73 67 266 202)
verloren=$(region 70 12 266 438) # below the level display

xdotool key s
for _ in $(seq 25); do
    sleep 0.2
    a=$(shot started)
    (($(colours "$a" "$preview") > 1)) && break
done
(($(colours "$a" "$preview") > 1)) || fail "no next piece in the preview"
game_runs falling "$field" "$preview" || fail "the piece does not fall"
b=$(shot falling)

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
# Each key comes well after the one before has been handled (keys that arrive while one
# is handled are thrown away, and on a loaded machine handling takes its while); more
# steps than needed leave room for keys a sanitised build was too slow for, since at the
# wall a step does nothing, and a drop that is lost only lets the piece fall there by
# itself. The screen is looked at until the piece shows at the bottom. What follows
# begins a new game, so that it does not meet a field that the pieces after this one
# filled while a loaded machine took its screenshots.
xdotool key --delay 300 Left Left Left Left Left Left Left Left Left Left Down
for _ in $(seq 40); do
    sleep 0.3
    c=$(shot moved)
    bottom_left_filled "$c" && break
done
bottom_left_filled "$c" || fail "the arrows did not move the piece to the left wall"

# The digits of the main keyboard move the same way, also with Shift ('^' and '@' on
# this server's US layout): the first piece of a new game to the right wall and dropped
# there.
xdotool key s
sleep 0.5
c=$(shot new-game-for-digits)
bottom_filled "$c" 9 && fail "column 9 is filled before the piece went right"
xdotool key --delay 300 shift+6 shift+6 shift+6 shift+6 shift+6 shift+6 shift+6 shift+6 shift+6 shift+6 shift+2
for _ in $(seq 40); do
    sleep 0.3
    c2=$(shot shifted-digits)
    bottom_filled "$c2" 9 && break
done
bottom_filled "$c2" 9 || fail "Shift+6 and Shift+2 did not move the piece to the right wall"

# The preview follows the pieces: over five landings of a new game it shows more than
# one picture.
xdotool key s
declare -A previews=()
i=0
for keys in "Right Right Right Down" "Down" "Left Left Down" "Right Right Right Right Down" "Down"; do
    sleep 0.5
    # shellcheck disable=SC2086
    xdotool key --delay 60 $keys
    sleep 0.4
    i=$((i + 1))
    p=$(shot "landed-$i")
    previews[$(convert "$p" -crop "$preview" +repage -depth 8 rgb:- | md5sum | cut -c1-32)]=1
done
(( ${#previews[@]} > 1 )) || fail "the preview never changed over five landings"

# A new game in the middle of one, with an arrow key right after S: the arrow acts on
# the new game, which goes on (no "verloren!!!", the preview shown, the piece falling).
for try in 1 2 3 4 5; do
    xdotool key --delay 15 s Left
    sleep 0.6
    d=$(shot "new-game-$try")
    has_colour "$d" "$verloren" "#00FFFF" && fail "new game $try was lost at once"
    (($(colours "$d" "$preview") > 1)) || fail "new game $try shows no preview"
    game_runs "new-game-$try-falls" "$field" "$preview" || fail "the piece of new game $try does not fall"
done

xdotool key p
sleep 0.3
game_stands paused "$field" "$preview" || fail "the game went on during the pause"
xdotool key w

# An arrow key during the pause brings the pause notice; closed with Enter, Escape or a
# click on "Schließen", W right after it resumes the game, also when pressed while the
# notice still fades out (its fade lasts about 200 ms under the compositor). Each round
# begins a new game, so that however slowly a loaded machine lets the test look, the
# field has room for the round.
for closing in "Return 0.3" "Escape 0.1" "click 0.3" "Return 0.05"; do
    read -r how delay <<<"$closing"
    xdotool key s
    sleep 0.3
    xdotool key p
    sleep 0.3
    xdotool key Left
    notice=""
    for _ in $(seq 50); do
        notice=$(xdotool search --onlyvisible --name "$message_title" 2>/dev/null | head -n1)
        [[ -n "$notice" ]] && break
        sleep 0.1
    done
    [[ -n "$notice" ]] || fail "no pause notice after an arrow key in the pause"
    sleep 0.5
    shot "notice-$how" >/dev/null
    if [[ $how == click ]]; then
        # The button's middle: half the window's width, 23 pixels above its bottom edge.
        eval "$(xdotool getwindowgeometry --shell "$notice" | sed 's/^/N/')"
        xdotool mousemove $((NX + NWIDTH / 2)) $((NY + NHEIGHT - 23 * s)) click 1
    else
        xdotool key "$how"
    fi
    sleep "$delay"
    xdotool key w
    sleep 0.6
    [[ -z "$(xdotool search --onlyvisible --name "$message_title" 2>/dev/null)" ]] || fail "the notice stays open after $how"
    game_runs "resumed-$how-$delay" "$field" "$preview" ||
        fail "W $delay s after closing the notice with $how did not resume the game"
done

quit_with_f10
# QUAXEL_E2E_KEEP=folder keeps the screenshots of a passing run too.
[[ -n "${QUAXEL_E2E_KEEP:-}" ]] && { mkdir -p "$QUAXEL_E2E_KEEP"; cp "$e2e_tmp"/*.png "$QUAXEL_E2E_KEEP"/; }
echo "end-to-end game: passed"

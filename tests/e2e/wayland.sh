#!/usr/bin/env bash
# Runs the real program natively on Wayland: weston, nested in a private Xvfb (its X11
# backend, so that screenshots of the X screen show what weston shows and xdotool's
# keys and pointer reach weston), and the program with QT_QPA_PLATFORM=wayland and no X
# display of its own. Checks the bird's greeting (no key-colour box, its balloon beside
# it), the main window, a hint balloon beside the main window, that keys start a game,
# that F10 and Enter end the program with exit code 0, and that the program does not
# flood its error output with complaints about what Wayland cannot do.
# Usage: wayland.sh <path to Quaxel> <folder for screenshots of a failed run>
# Exits 77 (skipped) where weston is not installed.
set -uo pipefail
program=$1
shots=$2
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/screenshots.sh"
# The program's windows are weston's, not the X display's that xdotool drives.
e2e_windows_seen=0

# A plain background, no panel, no animations and an invisible pointer (weston draws its
# pointer into what it shows): whatever is not the background is a window of the
# program, and a screenshot shows it at once as it is.
background="#204060"
invisible_pointer
cat >"$e2e_tmp/weston.ini" <<EOF
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
cursor-theme=quaxel-e2e
cursor-size=24
EOF
socket=quaxel-e2e
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=$socket \
    --config="$e2e_tmp/weston.ini" >"$e2e_tmp/weston.log" 2>&1 &
e2e_helpers+=($!)
desktop_shown() { [[ -S "$XDG_RUNTIME_DIR/$socket" && $(pixel "$(shot desktop)" 512 384) == "$background" ]]; }
deadline=$((SECONDS + 20))
until desktop_shown || ((SECONDS > deadline)); do sleep 0.1; done
desktop_shown || fail "weston did not show its desktop"
# Weston's window fills the X screen and, with no window manager there, takes the keys
# while the pointer is over it: always.
# Weston's X11 backend moves its own pointer by the X pointer's steps, from where it
# believes the pointer to be; that is where the X pointer stands only if it crossed into
# weston's window, which a pointer already inside at its start never did. Pushing it
# into two opposite corners puts weston's pointer where the X pointer is: weston keeps
# its pointer on its screen.
xdotool mousemove 1023 767
sleep 0.2
xdotool mousemove 0 0
sleep 0.2

# A region of a screenshot in a file of its own, framed by a pixel of the background.
crop() { convert "$1" -crop "$2" +repage -bordercolor "$background" -border 1 "$e2e_tmp/$3.png"; echo "$e2e_tmp/$3.png"; }
# How many pixels of a region are not the background.
drawn_pixels() {
    convert "$1" -crop "$2" +repage -fill white +opaque "$background" -fill black -opaque "$background" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

mkdir -p "$e2e_tmp/bin"
cp "$program" "$e2e_tmp/bin/Quaxel"
(
    unset DISPLAY
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_FONT_DPI=96
    export ALSA_CONFIG_PATH=$e2e_here/../services/fixtures/nodevice.asoundrc
    exec "$e2e_tmp/bin/Quaxel"
) >"$e2e_tmp/app.log" 2>&1 &
app_pid=$!

# The greeting: the bird with its balloon. Where the compositor places the windows the
# bird speaks inside its own window, the balloon right of it, its arrow beside the head;
# the bird's window shows the desktop around the bird and the balloon.
# Deadlines count seconds, not turns: on a busy machine a turn takes long.
balloon_colour="#3A6EA5"
deadline=$((SECONDS + 20))
until [[ -n $(not_background "$(shot greeting)") ]] || ((SECONDS > deadline)); do sleep 0.1; done
greeting=""
deadline=$((SECONDS + 3))
while [[ -z "$greeting" ]] && ((SECONDS <= deadline)); do
    sleep 0.3 # the bird has opened its balloon and grinned twice
    g=$(shot greeting)
    b=$(largest_patch "$g" "$balloon_colour")
    # The bird's pupils have the balloon's colour: a balloon is larger than a pupil.
    pw=0 ph=0
    read -r pw ph _ < <(box_parts "$b")
    [[ -n "$b" && $(not_background "$g") != "$b" ]] && ((pw >= 40 && ph >= 25)) && greeting=$g
done
[[ -n "$greeting" ]] || fail "no bird with a balloon"
has_colour "$greeting" 1024x768+0+0 "#FF00FF" && fail "the bird's key colour shows"
read -r bw bh bx by < <(box_parts "$(largest_patch "$greeting" "$balloon_colour")")
read -r uw uh ux uy < <(box_parts "$(not_background "$greeting")")
# Left of the balloon's box and its white frame.
((bx - 3 > ux)) || fail "nothing left of the balloon (${bw}x$bh+$bx+$by), where the bird stands (all: ${uw}x$uh+$ux+$uy)"
bird=$(crop "$greeting" "$((bx - 3 - ux))x$uh+$ux+$uy" bird)
read -r vw vh vx vy < <(box_parts "$(not_background "$bird")")
((vw <= 55 && vh <= 85)) || fail "the bird takes ${vw}x$vh, more than its window"
((vw >= 25 && vh >= 40)) || fail "only ${vw}x$vh of the bird shows"
# The crop's coordinates count from its own corner, outside its 1-pixel border. The
# balloon's top stands level with the bird's head: neither well below nor well above it.
head=$((uy + vy - 1))
echo "greeting: balloon ${bw}x$bh+$bx+$by, bird ${vw}x$vh+$((ux + vx - 1))+$head"
((by >= head - 10 && by <= head + 10)) || fail "the balloon (${bw}x$bh+$bx+$by) is not beside the bird's head (${vw}x$vh+$((ux + vx - 1))+$((uy + vy - 1)))"
(($(drawn_pixels "$bird" "${vw}x$vh+$vx+$vy") < vw * vh)) || fail "the bird's window is opaque around the bird"

# The main window, alone on the screen once the bird has gone. (Weston places new windows
# at pseudo-random spots, the same in every run: the bird near the bottom right, the
# main window near the top left, with room above it for the hint.)
main=""
deadline=$((SECONDS + 20))
while [[ -z "$main" ]] && ((SECONDS <= deadline)); do
    sleep 0.1
    m=$(shot main)
    read -r mw mh mx my < <(box_parts "$(not_background "$m")")
    [[ "${mw:-0}x${mh:-0}" == 377x461 ]] && main=$m
done
[[ -n "$main" ]] || fail "no main window of 377x461 (last seen: ${mw:-0}x${mh:-0})"
sleep 1 # its fade-in, where there is one
main=$(shot main)
read -r mw mh mx my < <(box_parts "$(not_background "$main")")
[[ "${mw}x$mh" == 377x461 ]] || fail "the main window changed to ${mw}x$mh"
[[ $(pixel "$main" "$mx" "$my") == "#335EA8" ]] || fail "the main window's border is not its colour"
region() { echo "$1x$2+$((mx + 1 + $3))+$((my + 1 + $4))"; }

# A hint balloon beside the main window: over its top edge, the arrow on the logo's top
# right corner.
xdotool mousemove $((mx + 1 + 5 + 12)) $((my + 1 + 5 + 12))
sleep 0.3
xdotool mousemove $((mx + 1 + 5 + 13)) $((my + 1 + 5 + 13))
hint=""
deadline=$((SECONDS + 4)) # it comes within moments and stays for two seconds
while [[ -z "$hint" ]] && ((SECONDS <= deadline)); do
    sleep 0.1
    h=$(shot hint)
    [[ -n $(largest_patch "$h" "$balloon_colour") ]] && hint=$h # the main window has none of it
done
[[ -n "$hint" ]] || fail "no hint balloon for the quit button"
read -r hw hh hx hy < <(box_parts "$(largest_patch "$hint" "$balloon_colour")")
((hx < mx + mw && hx + hw > mx && hy + hh >= my - 4 && hy + hh <= my + 4)) ||
    fail "the hint balloon ${hw}x$hh+$hx+$hy does not stand on the main window at $mx,$my"

# Keys reach the game: S starts one, and the piece falls.
field=$(region 201 402 49 49)
sleep 2.5 # the hint has gone
a=$(shot before-game)
xdotool key s
# Until the field changes: a slow (sanitised, loaded) build takes its time to start a game.
for _ in $(seq 25); do
    sleep 0.2
    b=$(shot started)
    same_region "$a" "$b" "$field" || break
done
same_region "$a" "$b" "$field" && fail "S started no game"
game_runs falling "$field" "$(region 73 67 266 202)" || fail "the piece does not fall"

quit_with_f10

grep -n "does not support setting window opacity" "$e2e_tmp/app.log" && fail "asked Wayland for window opacity"
grep -n "Setting cursor position" "$e2e_tmp/app.log" && fail "asked Wayland to move the pointer"
lines=$(wc -l <"$e2e_tmp/app.log")
((lines <= 2)) || { cat "$e2e_tmp/app.log"; fail "$lines lines of error output"; }
echo "PASS"

#!/usr/bin/env bash
# The minimise button while its hint balloon shows, on a desktop: the pointer rests on
# the button until the balloon "Anwendung minimieren" is up, and a click minimises the
# window all the same; it stays minimised, and no balloon is left. Restored the window
# manager's way, the window has the keyboard: S starts a game without a click into the
# window, and after the second minimise (which pauses the game) W goes on and P pauses.
# Usage: minimise.sh <path to Quaxel> <folder for screenshots of a failed run>
# Runs with E2E_DESKTOP=1 (and under with-soundserver.sh): without a window manager
# nothing minimises a window.
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"

balloons() { xdotool search --onlyvisible --class TBalloon 2>/dev/null; }
# Whether the window manager keeps the window minimised: unmapped, marked hidden.
minimised() {
    xwininfo -id "$win" | grep -q 'Map State: IsUnMapped' \
        && xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}

start_game "$program"
win=$(main_window) || fail "no window of class TQuaxelForm"
sleep 2 # the fade-in
eval "$(xdotool getwindowgeometry --shell "$win")"
s=$e2e_scale
cx() { echo $((X + s * (1 + $1))); }
cy() { echo $((Y + s * (1 + $1))); }
region() { echo "$(($1 * s))x$(($2 * s))+$((X + s * (1 + $3)))+$((Y + s * (1 + $4)))"; }
field=$(region 201 402 49 49)
preview=$(region 73 67 266 202)
xdotool mousemove "$(cx 150)" "$(cy 250)"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.5

# Rests the pointer on the minimise button until its balloon shows, clicks as a player
# does while the hint is up, and checks that the window goes and stays minimised.
minimise_with_hint() {
    xdotool mousemove "$(cx 150)" "$(cy 250)"
    sleep 0.3
    xdotool mousemove "$(cx 23)" "$(cy 55)"
    local balloon=""
    for _ in $(seq 30); do
        balloon=$(balloons | head -n1)
        [[ -n "$balloon" ]] && break
        sleep 0.05
    done
    [[ -n "$balloon" ]] || fail "$1: no hint balloon on the minimise button"
    xdotool click 1
    for _ in $(seq 30); do
        minimised && break
        sleep 0.1
    done
    # The window that came back a few milliseconds later looked minimised to a slower eye.
    sleep 1
    minimised || { shot "$1-not-minimised" >/dev/null; fail "$1: a click with the hint up did not minimise the window"; }
    [[ -z "$(balloons)" ]] || fail "$1: a balloon is still shown beside the minimised window"
}

# Restores the window as a task bar does and waits until it is on the screen again.
restore() {
    xdotool windowactivate "$win" 2>/dev/null
    for _ in $(seq 50); do
        minimised || break
        sleep 0.1
    done
    minimised && fail "$1: the window did not come back"
    sleep 1
}

# Without a game: minimised and restored, the keyboard is the game's: S starts one.
minimise_with_hint "without a game"
restore "without a game"
xdotool key s
game_runs started "$field" "$preview" || fail "S after the restore started no game: the window lacks the keyboard"

# In a game: minimising pauses it; restored, W goes on and P pauses again.
minimise_with_hint "in a game"
restore "in a game"
game_stands restored "$field" "$preview" || fail "the game went on by itself after the restore"
xdotool key w
game_runs resumed "$field" "$preview" || fail "W after the restore did not resume the game"
xdotool key p
sleep 0.3
game_stands paused "$field" "$preview" || fail "P after the restore did not pause the game"
xdotool key w
sleep 0.3

quit_with_f10
echo "minimise: passed (a click with the hint up minimises; keys act after the restore)"

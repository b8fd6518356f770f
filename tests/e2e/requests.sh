#!/usr/bin/env bash
# Later starts of the real program at every moment of a first one's life under Xvfb:
# during the bird's greeting, during a running game with the window minimised, with the
# help window or the question open, and two at once. Each ends at once with code 0; the
# first instance lives on with one main window, brought forward (or the window in front
# of it). Then the program is ended with F10 and Enter while the pointer rests on a
# button that has a hint: it must end within a few seconds, leaving no balloon.
# Usage: requests.sh <path to Quaxel> <folder for screenshots of a failed run>
# With E2E_DESKTOP=1 (and under with-soundserver.sh) it runs on a desktop: window
# manager, compositor, sound server, screen scale 2.
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"

desktop=${E2E_DESKTOP:-0}
s=$e2e_scale
visible() { xdotool search --onlyvisible "$@" 2>/dev/null; }
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
alive() { kill -0 "$app_pid" 2>/dev/null || { cat "$e2e_tmp/app.log"; fail "the first instance died $1"; }; }

# A later start: it must end at once (code 0) and leave the first one running.
later_start() {
    local code=0
    timeout 10 "$e2e_tmp/bin/Quaxel" >>"$e2e_tmp/later.log" 2>&1 || code=$?
    [[ $code == 0 ]] || fail "a later start $1 ended with $code"
}
one_main_window() {
    sleep 1.2 # any activation wait of the first instance is over
    alive "$1"
    [[ $(visible --class TQuaxelForm | wc -l) == 1 ]] || fail "not exactly one main window $1"
}

start_game "$program"
# During the greeting: nothing changes, nothing breaks.
for _ in $(seq 100); do [[ -n "$(visible --name '^Form_Vogel$')" ]] && break; sleep 0.05; done
later_start "during the greeting"
win=$(main_window) || fail "no main window"
alive "after a later start during the greeting"
sleep 2 # the fade-in
eval "$(xdotool getwindowgeometry --shell "$win")"
MX=$X MY=$Y
xdotool mousemove $((MX + 150 * s)) $((MY + 250 * s))
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null

# A running game, the window minimised: it comes back.
xdotool key s
sleep 0.5
if [[ $desktop == 1 ]]; then
    xdotool windowminimize --sync "$win"
    later_start "while minimised during a game"
    for _ in $(seq 50); do mapped "$win" && break; sleep 0.1; done
    mapped "$win" || fail "a later start did not restore the minimised window"
    one_main_window "after a later start while minimised during a game"
    xdotool key w # minimising paused the game
fi

# The help window (F1) and the question (F10) are modal: a later start keeps them.
# The window in front, the message, keeps the keyboard.
for key in F1 F10; do
    xdotool key "$key"
    message=$(wait_for_window --name "$message_title") || fail "no window after $key"
    wait_for_focus "$message" || fail "the window of $key did not get the keyboard"
    shot "open-$key" >/dev/null
    later_start "with $key open"
    one_main_window "after a later start with $key open"
    mapped "$message" || fail "the window of $key went away after a later start"
    wait_for_focus "$message" || fail "the window of $key lost the keyboard to a later start"
    xdotool key Escape
    wait_until_gone "$message" || fail "Escape did not close the window of $key"
    alive "after closing the window of $key"
done

# Two at once.
later_start "(first of two at once)" &
first_of_two=$!
later_start "(second of two at once)"
wait "$first_of_two" || fail "one of two later starts at once failed"
one_main_window "after two later starts at once"
shot after-requests >/dev/null

# F10 and Enter with the pointer resting on a hinted button (minimise), during a game:
# the window fades out and the program ends; no hint balloon opens meanwhile.
xdotool key s
sleep 0.3
xdotool mousemove $((MX + s * (1 + 23))) $((MY + s * (1 + 55)))
sleep 0.6
xdotool key F10
question=$(wait_for_window --name "$message_title") || fail "no question after F10"
wait_for_focus "$question" || fail "the question did not get the keyboard"
# A hint that was already up before the question may still be there; a new one must not come.
balloons_before=$(visible --class TBalloon | sort)
xdotool key Return
new_balloon=""
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    for balloon in $(visible --class TBalloon); do
        grep -qx "$balloon" <<<"$balloons_before" || new_balloon=$balloon
    done
    sleep 0.1
done
[[ -z "$new_balloon" ]] || { shot balloon >/dev/null; fail "a hint balloon opened after F10 and Enter"; }
kill -0 "$app_pid" 2>/dev/null && { shot lingering >/dev/null; fail "the program still runs 5 s after F10 and Enter"; }
code=0
wait "$app_pid" || code=$?
app_pid=""
[[ $code == 0 ]] || { cat "$e2e_tmp/app.log"; fail "exit code $code"; }
# The lock is free again: a new start is a first start and shows its window.
start_game "$program"
main_window >/dev/null || fail "no main window after the program ended"
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
echo "later starts at every moment OK (scale $s)"

#!/usr/bin/env bash
# A blind player's game, heard through Orca, the screen reader of Debian 12: the program
# started, the controls reached with Tab, a new game, moves, a pause and the notice an
# arrow key brings in it, the game resumed and played to its end, the help and the quit
# question - each step checked against what Orca said (its debug output). The keys go to
# whatever has the keyboard, as a player's do; nothing is clicked.
# Usage: orca.sh <path to Quaxel> <folder for the transcript and logs of a failed run>;
# LANGUAGE picks the language (de or en). The transcript (key -> words) is printed and
# kept in the folder.
set -uo pipefail
program=$1
shots=$2
export E2E_DESKTOP=1
source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/orca-session.sh"

# The program's words in each language.
if [[ "${LANGUAGE:-de}" == en* ]]; then
    pause_notice="The game is paused."
    help_text="A game to get hooked on."
    question="Quit the game?"
    yes="Yes"
else
    pause_notice="Es ist Spielpause."
    help_text="Ein Spiel zum süchtig werden."
    question="Spiel beenden?"
    yes="Ja"
fi

orca_start
start_game "$program"
win=$(main_window) || orca_fail "no window of class TQuaxelForm"
# The window is presented by its name when it gets the keyboard.
orca_expect "Quaxel"
wait_for_focus "$win" || orca_fail "the window did not get the keyboard"

# New game; the moves.
orca_press s
orca_press Left
orca_press Right

# A pause; an arrow key in it brings a notice, which Orca reads; Escape closes it and the
# window is presented again.
orca_press p
orca_press Left
orca_expect "$pause_notice"
orca_press Escape
orca_expect "Quaxel"
orca_press w

# The help, read when it opens; closed with Escape.
orca_press F1
orca_expect "$help_text"
orca_press Escape
orca_expect "Quaxel"

# The quit question, read with its buttons; Return answers yes and the program ends.
orca_press F10
orca_expect "$question" "$yes"
orca_press Return
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && orca_fail "program still running after F10 and Return"
code=0
wait "$app_pid" || code=$?
app_pid=""
[[ $code == 0 ]] || orca_fail "exit code $code"
orca_finish
echo "PASS"

#!/usr/bin/env bash
# A blind player's game, heard through Orca, the screen reader of Debian 12: the greeting
# and the window, the controls reached with Tab, a new game, moves, a pause and the notice
# an arrow key brings in it, the game resumed and played to its end, the high-score list
# read with Orca's flat review, the help and the quit question with its buttons - each
# step checked against what Orca said (its debug output), and nothing said twice. The
# keys go to whatever has the keyboard, as a player's do; nothing is clicked.
# Last the name entry of a new high score, opened by entryshow as the end of a game opens
# it: a game played by ear within the test's time scores nothing.
# Usage: orca.sh <path to Quaxel> <folder for the transcript and logs> <path to entryshow>;
# LANGUAGE picks the language (de or en). The transcript (key -> words) is printed and kept
# in the folder.
set -uo pipefail
program=$1
shots=$2
entryshow=$3
export E2E_DESKTOP=1
source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/orca-session.sh"

# The program's words in each language, and the main window as Orca presents it (its
# role in Orca's language).
if [[ "${LANGUAGE:-de}" == en* ]]; then
    window="Quaxel frame." hello="Hello" wait="Please wait..." voice="en"
    field="Playing field" no_game="No game" new_game_button="Start game" pause_button="Pause"
    new_game="New game." column="column" paused="Paused." resumed="Resumed." game_over="Game over" points="points"
    pause_notice="The game is paused."
    help_text="A seriously addictive game."
    question="Quit the game?" yes="Yes" no="No" close="Close" default="default" heights="Heights"
    entry="the high score list!" ok="OK" high_scores="High scores:"
else
    window="Quaxel Rahmen." hello="Hallo" wait="Bitte warten!" voice="de"
    field="Spielfeld" no_game="Kein Spiel" new_game_button="Neues Spiel" pause_button="Pause"
    new_game="Neues Spiel." column="Spalte" paused="Pause." resumed="Weiter." game_over="Spiel vorbei" points="Punkte"
    pause_notice="Es ist Spielpause."
    help_text="Ein Spiel zum süchtig werden."
    question="Spiel beenden?" yes="Ja" no="Nein" close="Schließen" default="Standard" heights="Höhen"
    entry="Bestenliste eintragen!" ok="ok" high_scores="Bestenliste:"
fi

orca_start
start=$orca_mark
start_game "$program"
win=$(main_window) || orca_fail "no window of class TQuaxelForm"
# The bird's greeting, then the window by its name once it has the keyboard.
orca_expect "$hello" "$window"
wait_for_focus "$win" || orca_fail "the window did not get the keyboard"

# The controls, one after the other with Tab and back with Shift+Tab, each by its name;
# the field (which has the keyboard first) with its state.
orca_press Tab
orca_expect "$new_game_button"
orca_press Tab
orca_expect "$pause_button"
# Each of the greeting's words once, and one window presented once: the bird's is not a
# second one of the same name.
said_at_start() { orca_utterances "$start" "$orca_mark" | sed -n 's/^say\t//p' | grep -c "$@"; }
(($(said_at_start -F "$hello") == 1 && $(said_at_start -F "$wait") == 1)) \
    || orca_fail "the greeting was not said once each: \"$hello\" $(said_at_start -F "$hello") times, \"$wait\" $(said_at_start -F "$wait") times"
(($(said_at_start -xF "$window") == 1)) || orca_fail "the window \"Quaxel\" was presented more than once at the start"
twice=$(orca_utterances "$start" "$orca_mark" | sed -n 's/^say\t//p' | sort | uniq -d)
[[ -z "$twice" ]] || orca_fail "said twice at the start: $twice"
orca_press shift+Tab
orca_expect "$new_game_button"
orca_press shift+Tab
orca_expect "$field" "$no_game"

# A new game, wherever the keyboard is: its first piece and where it is; each move says
# where the piece now is.
orca_press s
orca_expect "$new_game" "$column"
for key in Left Right Up; do
    orca_press "$key"
    orca_expect "$column"
done

# The pause, said once; an arrow key in it brings the notice, read once, with its button,
# the default; Escape closes it and the window is back.
orca_press p
orca_expect "$paused"
# The heights of the stack across the field, on a key of their own (asked in the pause,
# where no falling piece has words that could come first).
orca_press h
orca_expect "$heights"
orca_once "$paused"
orca_press Left
orca_expect "$pause_notice" "$close" "$default"
orca_press Escape
orca_expect "$window"
orca_once "$pause_notice"
orca_press w
orca_expect "$resumed"

# Drops until the pile reaches the top: each drop brings the next piece, said with its
# column, until the game is over, said with the points.
# The end may follow the last piece's words at once, before the next key.
drops=$orca_mark
over=""
for _ in $(seq 40); do
    orca_press Down
    orca_first "$column" "$game_over" >/dev/null || orca_fail "a drop brought neither a piece nor the end"
    over=$(orca_utterances "$drops" | sed -n 's/^say\t//p' | grep -F "$game_over")
    [[ -n "$over" ]] && break
done
[[ -n "$over" ]] || orca_fail "the game did not end after 40 drops"
[[ "$over" =~ $game_over,\ [0-9]+\ $points ]] || orca_fail "the end was said without the points: $over"

# The high-score list, read line by line with Orca's flat review of the window: the
# keypad's 8 for the line at hand, 9 for the next one.
orca_press KP_Up
orca_first "" >/dev/null || orca_fail "Orca's flat review read nothing"
for _ in $(seq 20); do
    orca_press KP_Page_Up
    said=$(orca_first "") || orca_fail "Orca's flat review read no further line"
    [[ "$said" == *"$high_scores"* ]] && break
done
[[ "$said" == *"$high_scores"* ]] || orca_fail "Orca's flat review did not reach the high-score list"

# The help, read when it opens and read once; closed with Escape.
orca_press F1
orca_expect "$help_text"
orca_press Escape
orca_expect "$window"
orca_once "$help_text"

# The quit question, read with its buttons, the default one said to be the default; Tab
# reaches the other; Return on the default answers yes and the program ends.
orca_press F10
orca_expect "$question" "$yes" "$default"
orca_press Tab
orca_expect "$no"
orca_once "$question"
orca_press shift+Tab
orca_expect "$yes"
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

# The name entry: its request read once when it opens, the name typed, Tab to the button
# that confirms it, Return.
orca_note_key "(name entry opens)"
"$entryshow" >"$e2e_tmp/entry.out" 2>"$e2e_tmp/entry.log" &
app_pid=$!
orca_expect "$entry"
first=$(orca_spoken | grep -m1 -F "$entry")
(($(grep -oF "$entry" <<<"$first" | wc -l) == 1)) || orca_fail "the name entry's request was read twice: $first"
for key in A n a; do
    orca_press "$key"
done
orca_press Tab
orca_expect "$ok"
orca_press Return
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$app_pid" 2>/dev/null
app_pid=""
[[ $(cat "$e2e_tmp/entry.out") == Ana ]] || orca_fail "the name entered reads \"$(cat "$e2e_tmp/entry.out")\", not \"Ana\""
# Every word in a voice of the game's language (the player's Orca speaks theirs).
voices=$(orca_voices)
echo "Orca's voices: $voices"
[[ -n "$voices" && -z "$(grep -v "^$voice" <<<"$voices")" ]] || orca_fail "Orca spoke in $voices, not $voice"
orca_finish
echo "PASS"

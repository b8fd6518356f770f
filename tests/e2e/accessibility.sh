#!/usr/bin/env bash
# Reads the real program through the accessibility bus, as a screen reader does: every
# control by name and role, nothing focusable without a name, the counters as values
# that change in a game played with keys, the field's state, the end of the game, the
# F10 question with its text and two buttons, and the help notice announced.
# Usage: accessibility.sh <path to Quaxel> <folder for screenshots of a failed run>;
# LANGUAGE picks the language read (de or en).
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"
here=$(cd "$(dirname "$0")" && pwd)
atspi() { /usr/bin/python3 "$here/atspi.py" "$@"; }

# The names as the game shows them in each language.
if [[ "${LANGUAGE:-de}" == en* ]]; then
    controls=(
        "push button|Start game" "push button|Pause" "check box|Game sounds" "push button|Help"
        "push button|E-mail the author" "push button|Check for updates" "push button|Minimize"
        "push button|Quit" "push button|Move left" "push button|Rotate" "push button|Move right" "push button|Drop"
        "link|Kuzo Kaskol*" "push button|Kuzo Kaskol*" "image|Playing field" "label|High scores*"
    )
    score=Score level=Level lines="Lines cleared"
    running="Game in progress" over="Game over" help=Help
    question_buttons="button|Yes*"$'\n'"button|No"
else
    controls=(
        "push button|Neues Spiel" "push button|Pause" "check box|Spielgeräusche" "push button|Hilfe"
        "push button|E-Mail an Autor" "push button|Internetupdate" "push button|Anwendung minimieren"
        "push button|Programmende" "push button|Nach links" "push button|Drehen" "push button|Nach rechts"
        "push button|Fallen lassen" "link|Kuzo Kaskol*" "push button|Kuzo Kaskol*" "image|Spielfeld"
        "label|Beste*"
    )
    score=Punkte level=Level lines="Linien abgebaut"
    running="Spiel läuft" over="Spiel vorbei" help=Hilfestellung
    question_buttons="button|Ja*"$'\n'"button|Nein"
fi

# A session bus of the test's own, whose services write to files rather than to the
# test's output (CTest waits for whoever holds that open); then the accessibility bus,
# and a screen reader's word that it listens.
bus=$(timeout 10 dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>"$e2e_tmp/dbus.log") \
    || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
bus_pid=${bus##*$'\n'}
e2e_helpers+=("$bus_pid")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$e2e_tmp/atspi-bus.log" 2>&1 </dev/null &
e2e_helpers+=($!)
for _ in $(seq 50); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Set \
        org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1 && break
    sleep 0.1
done
/usr/bin/python3 "$here/atspi.py" listen "$e2e_tmp/events.log" >"$e2e_tmp/listener.log" 2>&1 &
e2e_helpers+=($!)
for _ in $(seq 50); do grep -q '^listening' "$e2e_tmp/events.log" 2>/dev/null && break; sleep 0.1; done

start_game "$program"
win=$(main_window) || fail "no window of class TQuaxelForm"
# Waits (up to 10 s) until a command succeeds.
eventually() { for _ in $(seq 50); do "$@" && return 0; sleep 0.2; done; return 1; }
eventually atspi find frame Quaxel || fail "the main window is not on the accessibility bus as frame \"Quaxel\""
atspi tree >"$e2e_tmp/tree-start.log" 2>&1
cat "$e2e_tmp/tree-start.log"

for control in "${controls[@]}"; do
    atspi find "${control%%|*}" "${control#*|}" || fail "no ${control%%|*} \"${control#*|}\" (tree in tree-start.log)"
done
for value in "$score" "$level" "$lines"; do
    [[ $(atspi value "$value") == 0.0 ]] || fail "\"$value\" does not read 0 before a game"
done
unnamed=$(atspi unnamed)
[[ -z "$unnamed" ]] || fail "focusable without a name: $unnamed"

# A game with keys: the level goes to 1, announced; the field says the game runs; the
# pieces dropped straight down pile up until the game is over, which is announced.
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key s
eventually test "$(atspi value "$level")" == 1.0 || fail "the level does not read 1 in a game"
grep -q "^object:property-change:accessible-value|.*|$level\$" "$e2e_tmp/events.log" \
    || fail "the level's change was not announced"
field=${controls[14]#*|}
[[ $(atspi description "$field") == "$running" ]] || fail "the field does not say \"$running\""
for _ in $(seq 60); do
    [[ $(atspi description "$field") == "$over" ]] && break
    xdotool key Down
    sleep 0.3
done
[[ $(atspi description "$field") == "$over" ]] || fail "the field does not say \"$over\" after the pile-up"
eventually grep -q '^object:state-changed:showing|1|alert|' "$e2e_tmp/events.log" || fail "the game's end was not announced"
atspi tree >"$e2e_tmp/tree-over.log" 2>&1
# A new high score may ask for a name; Escape declines it.
if eventually atspi showing dialog '*'; then
    atspi dialog >"$e2e_tmp/entry.log"
    cat "$e2e_tmp/entry.log"
    xdotool key Escape
fi

# The F10 question: a dialog with its text and the two buttons, yes the default.
xdotool key F10
eventually atspi showing dialog '*' || fail "no dialog on the bus after F10"
atspi dialog >"$e2e_tmp/question.log"
cat "$e2e_tmp/question.log"
grep -q '^text|.' "$e2e_tmp/question.log" || fail "the question's text is not read"
[[ $(grep '^button|' "$e2e_tmp/question.log") == "$question_buttons" ]] || fail "the question's buttons read otherwise"
xdotool key Escape
eventually bash -c '! /usr/bin/python3 "$0" showing dialog "*"' "$here/atspi.py" || fail "the question stayed"

# A notice: the help shows as an alert, announced when it shows.
: >"$e2e_tmp/events.log"
xdotool key F1
eventually grep -q '^object:state-changed:showing|1|alert|' "$e2e_tmp/events.log" || fail "the help notice was not announced"
atspi dialog >"$e2e_tmp/notice.log"
cat "$e2e_tmp/notice.log"
grep -q '^text|.' "$e2e_tmp/notice.log" || fail "the notice's text is not read"
xdotool key Escape
eventually bash -c '! /usr/bin/python3 "$0" showing alert "$1"' "$here/atspi.py" "$help" || fail "the help stayed"

quit_with_f10
echo "PASS"

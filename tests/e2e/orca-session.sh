#!/usr/bin/env bash
# Sourced by end-to-end tests after xvfb-session.sh: the screen reader a blind player on
# Debian 12 uses, listening to the program. A session bus and an accessibility bus of the
# test's own, speech-dispatcher with espeak-ng on a silent sound device, and Orca with
# settings of its own (no first-start questions) that writes what it says to its debug
# output. The test presses keys as a player does and waits until Orca has said what it
# should; every key and the words that followed it go into a transcript, printed and kept
# with the screenshots when the test fails.
#
# orca_start                  starts the buses, speech and Orca, and waits until Orca speaks
# orca_press KEY [HOLD]       presses a key (xdotool's name, e.g. s, Tab, shift+Tab) on
#                             whatever has the keyboard, held HOLD seconds (0.08)
# orca_expect TEXT...         waits (up to $orca_timeout s) until Orca has said each TEXT,
#                             in this order, since the last key; a TEXT is a part of one
#                             utterance. Fails with the transcript.
# orca_first TEXT...          waits until Orca said any TEXT since the last key; prints the
#                             first utterance holding one, or returns 1 after $orca_timeout s
# orca_spoken                 prints the utterances since the last key, one a line
# orca_once TEXT              fails unless Orca said TEXT exactly once between the key
#                             before the last one and the last one (what a key caused is
#                             complete once the next key's words were heard)
# orca_voices                 prints the languages of the voices Orca spoke in since the
#                             program started, each once (Orca 43 takes the language from
#                             its own settings and locale, not from the program)
# orca_transcript             prints the transcript so far
# orca_fail MESSAGE           fails the test, keeping the transcript and Orca's debug output
# orca_finish                 prints the transcript and keeps it in the screenshot folder
#
# Orca speaks in its own language and voice, not the program's: as a player's desktop
# would, Orca's LANGUAGE and locale follow the test's LANGUAGE, German built into a folder
# of locales when the machine has none (speech-dispatcher refuses to start in a locale it
# cannot set).

orca_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
orca_log=$e2e_tmp/orca-debug.log
orca_transcript_file=$e2e_tmp/orca-transcript.log
orca_timeout=${ORCA_TIMEOUT:-20}
orca_mark=0
orca_previous_mark=0
orca_program_mark=0
orca_keys=$e2e_tmp/orca-keys.log
orca_key=""
orca_previous_key=""
: >"$orca_keys"

orca_utterances() { /usr/bin/python3 "$orca_here/orcalog.py" print "$orca_log" "$@"; }
# What Orca presented (its echo of the keys left out) since the last key.
orca_spoken() { orca_utterances "$orca_mark" | sed -n 's/^say\t//p'; }
orca_once() {
    local times
    times=$(orca_utterances "$orca_previous_mark" "$orca_mark" | sed -n 's/^say\t//p' | grep -cF -- "$1")
    ((times == 1)) || orca_fail "Orca said '$1' $times times after ${orca_previous_key:-the start}"
}

orca_voices() { /usr/bin/python3 "$orca_here/orcalog.py" voices "$orca_log" "$orca_program_mark"; }

# The keys pressed, each with the size of Orca's debug output at that moment.
orca_note_key() {
    orca_previous_key=$orca_key orca_previous_mark=$orca_mark
    orca_key="$1"
    orca_mark=$(stat -c %s "$orca_log")
    printf '%s\t%s\t%s\n' "$orca_mark" "$SECONDS" "$1" >>"$orca_keys"
}
# The transcript of the run so far: each key, and what Orca said after it.
orca_transcript() { /usr/bin/python3 "$orca_here/orcalog.py" transcript "$orca_log" "$orca_keys"; }

# The transcript, printed and kept in the screenshot folder (a run that passes keeps it too).
orca_finish() {
    orca_transcript >"$orca_transcript_file"
    echo "Transcript (key -> what Orca said):"
    cat "$orca_transcript_file"
    mkdir -p "$shots"
    cp "$orca_transcript_file" "$shots/"
}
# Fails with the transcript; fail keeps it with Orca's debug output and the logs.
orca_fail() {
    orca_finish
    fail "$*"
}

orca_press() {
    orca_note_key "$1"
    # A player's finger rests on the key a moment; a key with no time between its press and
    # release is not what the program meets from a keyboard. One xdotool for both: two could
    # lie so far apart on a loaded machine that the X server repeats the key.
    xdotool keydown "$1" sleep "${2:-0.08}" keyup "$1"
}

# Waits until every TEXT was said, in order (each within one utterance, after the one
# before it in the same utterance or a later one).
orca_expect() {
    /usr/bin/python3 "$orca_here/orcalog.py" wait "$orca_log" "$orca_mark" "$orca_timeout" "$@" >/dev/null \
        || orca_fail "after ${orca_key:-the start} Orca did not say: $(printf "'%s' " "$@")"
}

orca_first() { /usr/bin/python3 "$orca_here/orcalog.py" first "$orca_log" "$orca_mark" "$orca_timeout" "$@"; }

# A German locale in a folder of locales, $ORCA_LOCALES (kept between runs: building it
# takes seconds, on a loaded machine many) or else one of the test's own.
orca_locales=${ORCA_LOCALES:-$e2e_tmp/locales}
orca_german_locale() {
    [[ -e "$orca_locales/de_DE.UTF-8/LC_CTYPE" ]] && return 0
    local building=$orca_locales/building.$$
    mkdir -p "$building"
    # localedef warns of details of the locale's source and then exits 1: what counts is
    # whether it wrote the locale.
    localedef -i de_DE -f UTF-8 "$building/de_DE.UTF-8" >"$e2e_tmp/localedef.log" 2>&1
    [[ -e "$building/de_DE.UTF-8/LC_CTYPE" ]] || { rm -rf "$building"; return 1; }
    mv -T "$building/de_DE.UTF-8" "$orca_locales/de_DE.UTF-8" 2>/dev/null
    rm -rf "$building"
    [[ -e "$orca_locales/de_DE.UTF-8/LC_CTYPE" ]]
}

orca_start() {
    # The session bus of the test, with the accessibility bus that screen readers and
    # programs meet on; its services write into files, not the test's output.
    local bus
    bus=$(timeout 10 dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>"$e2e_tmp/dbus.log") \
        || fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    e2e_helpers+=("${bus##*$'\n'}")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$e2e_tmp/atspi-bus.log" 2>&1 </dev/null &
    e2e_helpers+=($!)

    # Orca's language follows the test's. German speech needs a German locale, which a
    # build machine seldom has: built into a private folder then.
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    local orca_env=(LANGUAGE="${LANGUAGE:-de}" LC_ALL= LC_MESSAGES=)
    case ${LANGUAGE:-de} in
        en*) orca_env+=(LANG=C.UTF-8) ;;
        *)
            if locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
                orca_env+=(LANG=de_DE.UTF-8)
            elif orca_german_locale; then
                orca_env+=(LANG=de_DE.UTF-8 LOCPATH="$orca_locales")
            else
                orca_env+=(LANG=C.UTF-8)
            fi
            ;;
    esac

    # speech-dispatcher with espeak-ng, Debian's default voice, on a sound device that
    # swallows everything: the words are read from Orca's output, and no test makes a sound.
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
    printf 'pcm.!default { type null }\n' >"$e2e_tmp/silent.asoundrc"
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogDir "$e2e_tmp"
LogLevel 3
EOF
    env "${orca_env[@]}" ALSA_CONFIG_PATH="$e2e_tmp/silent.asoundrc" \
        speech-dispatcher --run-single --timeout 0 >"$e2e_tmp/speech-dispatcher-output.log" 2>&1 </dev/null &
    e2e_helpers+=($!)
    for _ in $(seq 100); do
        [[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]] && break
        sleep 0.1
    done
    [[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]] || fail "speech-dispatcher did not start"

    # Orca with a settings folder of its own. Its debug output is buffered in blocks: the
    # customisation Orca loads at its start makes it write each line at once, so that a
    # test sees what was said when it was said.
    local prefs=$XDG_DATA_HOME/orca
    mkdir -p "$prefs"
    cat >"$prefs/orca-customizations.py" <<'EOF'
import orca.debug

if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
    : >"$orca_log"
    orca_note_key "(Orca's start)"
    env "${orca_env[@]}" orca --user-prefs "$prefs" --debug-file "$orca_log" >"$e2e_tmp/orca-output.log" 2>&1 </dev/null &
    e2e_helpers+=($!)
    # Orca greets when it is ready (in its language), on a loaded machine after many seconds;
    # it has turned the accessibility of the desktop on by then.
    local timeout=$orca_timeout
    orca_timeout=60
    orca_expect "."
    orca_timeout=$timeout
    # A screen reader without speech would say nothing to a player.
    grep -aq "Speech Dispatcher service failed to connect" "$orca_log" && orca_fail "Orca has no speech"
    orca_note_key "(program start)"
    orca_program_mark=$orca_mark
}

#!/usr/bin/env bash
# Sourced by end-to-end tests: starts a private Xvfb (display number chosen by the
# server itself) and a private runtime folder, and stops both when the test ends.
# Afterwards DISPLAY points at the new server.
#
# With E2E_DESKTOP=1 the server looks like a player's desktop instead of a bare X
# server: a larger screen, the openbox window manager, the xcompmgr compositor and
# QT_SCALE_FACTOR=${E2E_SCALE:-2}, on a loaded machine (two busy loops beside the
# program). The caller provides the sound server (run the test under
# tests/services/with-soundserver.sh).

e2e_tmp=$(mktemp -d)
e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export XDG_RUNTIME_DIR=$e2e_tmp/run HOME=$e2e_tmp/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
e2e_helpers=()

screen_size=1024x768x24
[[ "${E2E_DESKTOP:-0}" == 1 ]] && screen_size=1920x1200x24
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 "$screen_size" -nolisten tcp -noreset +extension Composite \
    >"$e2e_tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 20 -u "$displayfd" display
[[ -n "$display" ]] || { echo "Xvfb did not start"; cat "$e2e_tmp/xvfb.log"; exit 1; }
export DISPLAY=:$display
unset WAYLAND_DISPLAY

e2e_cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null
    for pid in "${e2e_helpers[@]}"; do kill "$pid" 2>/dev/null; done
    kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

# How many screen pixels one pixel of the program's layout takes.
e2e_scale=1
if [[ "${E2E_DESKTOP:-0}" == 1 ]]; then
    openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
    e2e_helpers+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start"; exit 1; }
    xcompmgr -n >"$e2e_tmp/xcompmgr.log" 2>&1 &
    e2e_helpers+=($!)
    e2e_scale=${E2E_SCALE:-2}
    export QT_SCALE_FACTOR=$e2e_scale
    # A player's machine is seldom idle: two busy loops compete with the program, the
    # window manager and the compositor for the processors, so that what depends on
    # timing shows here first. E2E_LOAD=0 leaves them out (benchmarks measure the program).
    if [[ "${E2E_LOAD:-1}" == 1 ]]; then
        for _ in 1 2; do
            bash -c 'while :; do :; done' &
            e2e_helpers+=($!)
        done
    fi
fi

# Starts the game from a copy in a folder of its own (so its high-score file lands
# there), without a sound device unless the test runs under a sound server; sets app_pid.
start_game() {
    mkdir -p "$e2e_tmp/bin"
    cp "$1" "$e2e_tmp/bin/Quaxel"
    [[ -n "${QUAXEL_TEST_SINK:-}" ]] || export ALSA_CONFIG_PATH=$e2e_here/../services/fixtures/nodevice.asoundrc
    # 96 dots per inch, or the screen setting a test asks for (Qt scales by it / 96).
    export QT_FONT_DPI=${E2E_FONT_DPI:-96}
    "$e2e_tmp/bin/Quaxel" >"$e2e_tmp/app.log" 2>&1 &
    app_pid=$!
}

# Waits (up to 20 s) until the main window, class TQuaxelForm, is shown and prints its
# id; the program greets with the bird for two seconds first. Polled: xdotool's own
# --sync search dies of the bird's windows that vanish meanwhile.
main_window() {
    local win
    for _ in $(seq 200); do
        win=$(xdotool search --onlyvisible --class TQuaxelForm 2>/dev/null | head -n1)
        [[ -n "$win" ]] && { echo "$win"; return 0; }
        sleep 0.1
    done
    return 1
}

# A screenshot of the whole screen, named; prints its path.
shot() { import -window root "$e2e_tmp/$1.png"; echo "$e2e_tmp/$1.png"; }
# Ends the test as failed, keeping its screenshots and logs in the folder $shots.
fail() {
    echo "FAIL: $*"
    rm -rf "$shots"; mkdir -p "$shots"; cp "$e2e_tmp"/*.png "$e2e_tmp"/*.log "$shots"/ 2>/dev/null
    echo "screenshots kept in $shots"
    exit 1
}

# Whether the program's windows are windows of the X display the test drives. Under a
# nested compositor (natively on Wayland, or on its own Xwayland) they are not, and can
# be seen only on screenshots.
e2e_windows_seen=1

# Waits (up to 10 s) until a window that the xdotool search finds is shown; prints its id.
wait_for_window() {
    local win
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)
        [[ -n "$win" ]] && { echo "$win"; return 0; }
        sleep 0.1
    done
    return 1
}
# Waits (up to 10 s) until a window is no longer shown.
wait_until_gone() {
    for _ in $(seq 100); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.1
    done
    return 1
}
# Waits (up to 5 s) until a window has the keyboard.
wait_for_focus() {
    for _ in $(seq 50); do
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# The message window (the help, the pause notice and the question before the end) is
# found by its title, a pattern for xdotool search --name, in the program's language:
# chosen as the program chooses it, by LANGUAGE or else the locale, German unless English.
message_title_de='^Informationen zu '
message_title_en='^About '
e2e_language=${LANGUAGE:-${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}}
case ${e2e_language%%:*} in
    en*) message_title=$message_title_en ;;
    *) message_title=$message_title_de ;;
esac

# F10, and Return once the question "Spiel beenden?" has the keyboard: the program must
# end with code 0 within 10 s.
quit_with_f10() {
    xdotool key F10
    if ((e2e_windows_seen)); then
        local question
        question=$(wait_for_window --name "$message_title") || fail "no question after F10"
        wait_for_focus "$question" || fail "the question did not get the keyboard"
    else
        # Nothing to wait for but the screen, where the game may be moving: the time the
        # question takes to open on a loaded machine.
        sleep 1.5
    fi
    shot question >/dev/null
    xdotool key Return
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "program still running after F10 and Enter"
    local code=0
    wait "$app_pid" || code=$?
    app_pid=""
    [[ $code == 0 ]] || { cat "$e2e_tmp/app.log"; fail "exit code $code"; }
}

# Reads the colour of one screen pixel from a screenshot as #RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }
# Whether a colour #RRGGBB occurs in a region WxH+X+Y of a screenshot. grep reads to
# the end: with grep -q, convert could die of the closed pipe and, under pipefail, turn
# a found colour into "not found".
has_colour() { (($(convert "$1" -crop "$2" +repage -depth 8 txt:- | grep -c "$3") > 0)); }
# Number of different colours in a region WxH+X+Y of a screenshot.
colours() { convert "$1" -crop "$2" +repage -unique-colors -depth 8 txt:- | grep -c '#'; }
# Whether two screenshots differ inside a region.
same_region() {
    local a b
    a=$(convert "$1" -crop "$3" +repage -depth 8 rgb:- | md5sum)
    b=$(convert "$2" -crop "$3" +repage -depth 8 rgb:- | md5sum)
    [[ "$a" == "$b" ]]
}

# Whether the game runs or stands, seen on the screen through regions WxH+X+Y (the field
# and the preview). A running game changes them often, but not in every moment: a new
# piece starts above the field, and at level 1 several passes of the loop go by before
# one of its cells shows, while the preview, changed at the landing, stands still. Two
# screenshots a fixed time apart can both fall into that stretch. So the screen is
# watched: it runs once a region differs from the first screenshot, within a bound well
# past the longest such stretch on a loaded machine; it stands when nothing differs over
# a span longer than that stretch.
# regions_change NAME SECONDS STEP REGION...: succeeds as soon as a region differs from
# the first screenshot, looked at every STEP seconds; fails when none has after SECONDS.
regions_change() {
    local name=$1 step=$3 first later r deadline=$((SECONDS + $2))
    shift 3
    first=$(shot "$name")
    while ((SECONDS <= deadline)); do
        sleep "$step"
        later=$(shot "$name-later")
        for r in "$@"; do same_region "$first" "$later" "$r" || return 0; done
    done
    return 1
}
# game_runs NAME REGION...: succeeds as soon as a region changes, fails after 8 s without.
game_runs() { regions_change "$1" 8 0.2 "${@:2}"; }
# game_stands NAME REGION...: succeeds when no region changes over 3 s, looked at throughout.
game_stands() { ! regions_change "$1" 3 0.3 "${@:2}"; }

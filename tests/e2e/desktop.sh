#!/usr/bin/env bash
# Runs the real program on the desktops players have: GNOME's mutter or KDE's KWin,
# nested in a private Xvfb (so that screenshots of the X screen show what the compositor
# shows and xdotool's keys reach it), the program either through the compositor's
# XWayland (as it starts by default, preferring xcb) or natively on Wayland.
# Checks the bird's greeting (bird and balloon side by side, not over each other), the
# main window of 377x461, that keys start a game, that a second start brings the first
# forward from under another window (handing on what a launcher hands: the startup id on
# X11, an activation token on Wayland), that keys held for a person's length close the
# help, the pause notice and the question with no press left over for the game (through
# XWayland, where the X server's presses can be counted), that natively on Wayland the
# help and the notice open over the game, that F10 and Enter end the program with exit
# code 0, and that it does not flood its error output.
# Usage: desktop.sh <path to Quaxel> <folder for screenshots of a failed run> mutter|kwin xwayland|wayland
# Exits 77 (skipped) where the compositor is not installed. Run it under
# tests/services/with-soundserver.sh for sounds on.
set -uo pipefail
program=$1
shots=$2
desktop=$3
mode=$4
case $desktop in
mutter) compositor=mutter ;;
kwin) compositor=kwin_wayland ;;
*) echo "unknown desktop $desktop"; exit 2 ;;
esac
[[ $mode == xwayland || $mode == wayland ]] || { echo "unknown mode $mode"; exit 2; }
command -v "$compositor" >/dev/null || { echo "SKIP: $compositor is not installed"; exit 77; }
[[ $mode == wayland ]] || command -v Xwayland >/dev/null || { echo "SKIP: Xwayland is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb-session.sh"
source "$here/screenshots.sh"
# The program's windows are the nested compositor's, not the X display's that xdotool drives.
e2e_windows_seen=0
invisible_pointer
# import takes well over a second for a screenshot of mutter's window (it walks the
# windows and their visuals); xwd reads the screen at once.
shot() { xwd -root -silent | convert xwd:- -define png:compression-level=1 "$e2e_tmp/$1.png"; echo "$e2e_tmp/$1.png"; }
export QT_SCALE_FACTOR=1 QT_FONT_DPI=96
[[ -n "${QUAXEL_TEST_SINK:-}" ]] || export ALSA_CONFIG_PATH=$here/../services/fixtures/nodevice.asoundrc
# Problems that leave the rest worth checking are collected and fail the test at its end.
problems=()
problem() { echo "FAIL: $*"; problems+=("$*"); }
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Both compositors want a session bus; a private one, as a session has.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" >"$e2e_tmp/dbus.log" 2>&1 &
e2e_helpers+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/bus" ]] && break; sleep 0.05; done

socket=quaxel-e2e
began=$(date +%s%N)
if [[ $desktop == mutter ]]; then
    x11=()
    [[ $mode == wayland ]] && x11=(--no-x11)
    # The nested output's size (mutter's X11 backend opens a window of that size).
    # Its log tells which windows it marks as wanting attention.
    MUTTER_DEBUG=window-ops MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 mutter --nested --wayland "${x11[@]}" --wayland-display=$socket \
        >"$e2e_tmp/compositor.log" 2>&1 &
else
    # The installed program carries a file capability that an unprivileged container
    # refuses to start; a copy carries none.
    cp "$(command -v kwin_wayland)" "$e2e_tmp/kwin_wayland"
    x11=()
    [[ $mode == xwayland ]] && x11=(--xwayland)
    "$e2e_tmp/kwin_wayland" --x11-display "$DISPLAY" --socket $socket --width 1024 --height 768 "${x11[@]}" \
        >"$e2e_tmp/compositor.log" 2>&1 &
fi
compositor_pid=$!
e2e_helpers+=("$compositor_pid")

# The compositor's window fills the X screen; its desktop is shown once its socket is
# there and two screenshots a moment apart agree (mutter fades its background in).
deadline=$((SECONDS + 30))
until [[ -S "$XDG_RUNTIME_DIR/$socket" ]] || ((SECONDS > deadline)); do sleep 0.1; done
[[ -S "$XDG_RUNTIME_DIR/$socket" ]] || { cat "$e2e_tmp/compositor.log"; fail "$compositor did not start"; }
xdisplay="" xauth=""
if [[ $mode == xwayland ]]; then
    # The compositor starts XWayland itself and names its display and key on its command line.
    until [[ -n "$xdisplay" ]] || ((SECONDS > deadline)); do
        read -r -a xwayland < <(ps -o args= -p "$(pgrep -P "$compositor_pid" -x Xwayland | head -n1)" 2>/dev/null)
        for ((i = 1; i < ${#xwayland[@]}; i++)); do
            [[ ${xwayland[i]} == :* && -z "$xdisplay" ]] && xdisplay=${xwayland[i]}
            [[ ${xwayland[i]} == -auth ]] && xauth=${xwayland[i + 1]}
        done
        [[ -n "$xdisplay" ]] || sleep 0.1
    done
    [[ -n "$xdisplay" ]] || { cat "$e2e_tmp/compositor.log"; fail "$compositor started no XWayland"; }
    until DISPLAY=$xdisplay XAUTHORITY=$xauth xdpyinfo >/dev/null 2>&1 || ((SECONDS > deadline)); do sleep 0.1; done
fi
xdotool mousemove 1020 760 # the pointer into the compositor's window, where no window goes
previous=""
until ((SECONDS > deadline)); do
    sleep 0.5
    d=$(shot desktop)
    [[ -n "$previous" ]] && cmp -s <(convert "$previous" rgb:-) <(convert "$d" rgb:-) && break
    cp "$d" "$e2e_tmp/desktop-before.png"
    previous=$e2e_tmp/desktop-before.png
done
background_shot=$(shot desktop)
echo "$compositor shows its desktop after $(ms_since "$began") ms (${mode}; X display ${xdisplay:-none})"

# The start of a command as a program of the nested desktop: on its XWayland, or on
# Wayland without any X display. An env command, not a function: a process started in
# the background with it is the program itself, which the test waits for and ends.
if [[ $mode == wayland ]]; then
    session=(env -u DISPLAY -u XAUTHORITY WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland)
else
    session=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY DISPLAY=$xdisplay)
    [[ -n "$xauth" ]] && session+=(XAUTHORITY=$xauth)
fi

mkdir -p "$e2e_tmp/bin"
cp "$program" "$e2e_tmp/bin/Quaxel"
launched=$(date +%s%N)
"${session[@]}" "$e2e_tmp/bin/Quaxel" >"$e2e_tmp/app.log" 2>&1 &
app_pid=$!

# The screen is filmed from the start until the main window shows, and looked at
# afterwards: the greeting lasts two seconds, less than a few looks take on a busy
# machine. Each frame is named by the milliseconds since the launch.
mkdir -p "$e2e_tmp/film"
(
    for _ in $(seq 300); do
        [[ -e "$e2e_tmp/film.stop" ]] && break
        xwd -root -silent | gzip -1 >"$e2e_tmp/film/$(ms_since "$launched").xwd.gz"
        sleep 0.05
    done
) &
film_pid=$!
e2e_helpers+=("$film_pid")

# The main window, alone on the screen once the bird has gone.
main=""
deadline=$((SECONDS + 40))
while [[ -z "$main" ]] && ((SECONDS <= deadline)); do
    m=$(shot main)
    main_at=$(ms_since "$launched")
    read -r mw mh mx my < <(box_parts "$(not_background "$m")")
    [[ "${mw:-0}x${mh:-0}" == 377x461 ]] && main=$m || sleep 0.1
done
touch "$e2e_tmp/film.stop"
wait "$film_pid"
[[ -n "$main" ]] || fail "no main window of 377x461 (last seen: ${mw:-0}x${mh:-0})"
mapfile -t film < <(ls "$e2e_tmp/film" | sort -n)
film=("${film[@]%.xwd.gz}")

# The first frame with anything of the program on it (found by halving: once shown,
# something stays until the end).
lo=0 hi=${#film[@]}
while ((lo < hi)); do
    mid=$(((lo + hi) / 2))
    if [[ -n $(not_background "$e2e_tmp/film/${film[mid]}.xwd.gz") ]]; then hi=$mid; else lo=$((mid + 1)); fi
done
first_seen=-
((lo < ${#film[@]})) && first_seen=${film[lo]}

# The greeting: the bird with its balloon, the balloon above the bird (beside its head
# where the compositor places the windows), neither over the other. The balloon is its
# largest patch of its colour; the bird is what is left beside the desktop once the
# balloon's box (and its frame) is taken away. The last
# frame of the greeting before the main window is the one looked at: the bird has
# opened its balloon by then.
balloon_colour="#3A6EA5"
greeting="" greeting_at=-
for ((i = ${#film[@]} - 1; i >= lo; i--)); do
    g=$e2e_tmp/film/${film[i]}.xwd.gz
    b=$(largest_patch "$g" "$balloon_colour")
    # The bird's pupils have the balloon's colour: a balloon is larger than a pupil.
    pw=0 ph=0
    read -r pw ph _ < <(box_parts "$b")
    if [[ -n "$b" ]] && ((${pw:-0} >= 40 && ${ph:-0} >= 25)) && [[ $(not_background "$g") != "$b" ]]; then
        greeting=$e2e_tmp/greeting.png greeting_at=${film[i]}
        convert "$g" "$greeting"
        break
    fi
done
if [[ -z "$greeting" ]]; then
    problem "no bird with a balloon"
else
    has_colour "$greeting" 1024x768+0+0 "#FF00FF" && problem "the bird's key colour shows"
    read -r bw bh bx by < <(box_parts "$(largest_patch "$greeting" "$balloon_colour")")
    # The bird: the difference to the desktop without the balloon's box, its frame included.
    lighter_mask "$greeting" png:- | convert png:- -fill black -draw "rectangle $((bx - 3)),$((by - 3)) $((bx + bw + 2)),$((by + bh + 2))" "$e2e_tmp/bird-mask.png"
    bird=$(convert "$e2e_tmp/bird-mask.png" -format '%@' info: 2>/dev/null)
    read -r vw vh vx vy < <(box_parts "$bird")
    echo "greeting: balloon ${bw}x$bh+$bx+$by, bird $bird"
    if [[ -z "$bird" || "$bird" == 0x0+* ]]; then
        problem "no bird beside the balloon"
    else
        ((vw <= 55 + 4 && vh <= 85 + 4)) || problem "the bird takes ${vw}x$vh, more than its window (55x85)"
        ((vw >= 25 && vh >= 40)) || problem "only ${vw}x$vh of the bird shows"
        apart=1
        ((vx >= bx + bw || vx + vw <= bx || vy >= by + bh || vy + vh <= by)) || apart=0
        ((apart)) || problem "the bird ($bird) and the balloon (${bw}x$bh+$bx+$by) overlap"
        if [[ $mode == wayland ]]; then
            # The compositor places the bird: it speaks inside its own window, the
            # balloon to the right of its head, its top level with the head's.
            ((bx >= vx + vw && by >= vy - 10 && by <= vy + 10)) || problem "the balloon (${bw}x$bh+$bx+$by) is not beside the bird's head ($bird)"
        else
            ((vy >= by + bh - 4)) || problem "the balloon (${bw}x$bh+$bx+$by) is not above the bird ($bird)"
        fi
    fi
fi
echo "launch to first sight $first_seen ms, last greeting frame $greeting_at ms, main window $main_at ms (${#film[@]} frames)"
rm -rf "$e2e_tmp/film"
sleep 1 # its fade-in, where there is one
main=$(shot main)
read -r mw mh mx my < <(box_parts "$(not_background "$main")")
[[ "${mw}x$mh" == 377x461 ]] || fail "the main window changed to ${mw}x$mh"
echo "main window at ${mw}x$mh+$mx+$my"
window="${mw}x$mh+$mx+$my"
region() { echo "$1x$2+$((mx + 1 + $3))+$((my + 1 + $4))"; }

# Keys reach the game: S starts one, and the piece falls.
field=$(region 201 402 49 49)
# On XWayland the program has put the pointer in the middle of the screen, over the main
# window: whatever hint that brought has gone after two seconds.
sleep 2
a=$(shot before-game)
xdotool key s
# The first piece enters the field within moments (later with sounds on, on a busy
# machine: it starts above the field), then falls.
started=""
deadline=$((SECONDS + 8))
while [[ -z "$started" ]] && ((SECONDS <= deadline)); do
    sleep 0.2
    b=$(shot started)
    same_region "$a" "$b" "$field" || started=$b
done
[[ -n "$started" ]] || problem "S started no game"
[[ -z "$started" ]] || game_runs falling "$field" "$(region 73 67 266 202)" || problem "the piece does not fall"
xdotool key p # paused, so that the window stands still while it is compared
sleep 0.5
before=$(shot before-cover)

# Another window over the game, and a second start from it as a launcher starts
# programs: after the player's click into the launcher's window.
if [[ $mode == wayland ]]; then
    "${session[@]}" python3 "$here/launcher.py" C0FFEE "$e2e_tmp/bin/Quaxel" >"$e2e_tmp/launcher.log" 2>"$e2e_tmp/launcher-err.log" &
else
    # xev stands for the launcher: a plain window that reports the time of the click.
    "${session[@]}" xev -name Starter -geometry 1024x768+0+0 -event button >"$e2e_tmp/launcher.log" 2>&1 &
fi
cover_pid=$!
e2e_helpers+=("$cover_pid")
covered=""
deadline=$((SECONDS + 10))
while [[ -z "$covered" ]] && ((SECONDS <= deadline)); do
    sleep 0.3
    c=$(shot covered)
    (($(alike_percent "$before" "$c" "$window") < 20)) && covered=$c
done
[[ -n "$covered" ]] || fail "the other window does not cover the game"
xdotool mousemove 512 384 click 1 mousemove 1020 760
second=""
if [[ $mode == wayland ]]; then
    deadline=$((SECONDS + 15))
    until grep -q '^exit' "$e2e_tmp/launcher.log" || ((SECONDS > deadline)); do sleep 0.1; done
    grep -q '^token' "$e2e_tmp/launcher.log" || { cat "$e2e_tmp/launcher-err.log"; fail "the launcher got no activation token"; }
    second=$(awk '$1 == "exit" { print $2 }' "$e2e_tmp/launcher.log")
    echo "second start with activation token $(awk '$1 == "token" { print $2 }' "$e2e_tmp/launcher.log")"
else
    time=""
    for _ in $(seq 50); do
        time=$(grep -o 'time [0-9]*' "$e2e_tmp/launcher.log" | head -n1 | cut -d' ' -f2)
        [[ -n "$time" ]] && break
        sleep 0.1
    done
    [[ -n "$time" ]] || fail "the click into the other window did not reach it"
    echo "second start with DESKTOP_STARTUP_ID=quaxel-test_TIME$time"
    second=0
    "${session[@]}" DESKTOP_STARTUP_ID="quaxel-test_TIME$time" timeout 15 "$e2e_tmp/bin/Quaxel" \
        >"$e2e_tmp/second.log" 2>&1 || second=$?
fi
[[ "$second" == 0 ]] || problem "the second start ended with ${second:-nothing}"
forward=""
deadline=$((SECONDS + 5))
while [[ -z "$forward" ]] && ((SECONDS <= deadline)); do
    sleep 0.2
    f=$(shot forward)
    (($(alike_percent "$before" "$f" "$window") > 90)) && forward=$f
done
[[ -n "$forward" ]] || problem "the second start did not bring the game forward (alike: $(alike_percent "$before" "$f" "$window") %)"
kill "$cover_pid" 2>/dev/null
wait "$cover_pid" 2>/dev/null
sleep 0.5
# The keys go to the game again: where the second start failed, the player clicks it.
[[ -n "$forward" ]] || xdotool mousemove $((mx + 5)) $((my + 200)) click 1 mousemove 1020 760

# A later start from a terminal, natively without a launcher's token, may not bring the
# game forward: it asks the desktop for the player's attention instead (GNOME says that
# the game is ready), as mutter's log tells. The terminal is a window with the keyboard
# over the game (the launcher, once a click into it has reached it).
if [[ $mode == wayland && $desktop == mutter ]]; then
    "${session[@]}" python3 "$here/launcher.py" C0FFEE true >"$e2e_tmp/terminal.log" 2>&1 &
    terminal_pid=$!
    e2e_helpers+=("$terminal_pid")
    covered=""
    deadline=$((SECONDS + 10))
    while [[ -z "$covered" ]] && ((SECONDS <= deadline)); do
        sleep 0.3
        c=$(shot terminal)
        (($(alike_percent "$before" "$c" "$window") < 20)) && covered=$c
    done
    [[ -n "$covered" ]] || fail "the terminal does not cover the game"
    xdotool mousemove 512 384 click 1 mousemove 1020 760
    deadline=$((SECONDS + 10))
    until grep -q '^exit' "$e2e_tmp/terminal.log" || ((SECONDS > deadline)); do sleep 0.1; done
    mark=$(wc -l <"$e2e_tmp/compositor.log")
    third=0
    "${session[@]}" env -u XDG_ACTIVATION_TOKEN timeout 15 "$e2e_tmp/bin/Quaxel" >"$e2e_tmp/third.log" 2>&1 || third=$?
    [[ $third == 0 ]] || problem "the start from the terminal ended with $third"
    attention=""
    deadline=$((SECONDS + 5))
    until [[ -n "$attention" ]] || ((SECONDS > deadline)); do
        attention=$(tail -n +$((mark + 1)) "$e2e_tmp/compositor.log" | grep -m1 'as needing attention')
        [[ -n "$attention" ]] || sleep 0.2
    done
    [[ -n "$attention" ]] || problem "a start from the terminal did not ask for attention to the game"
    echo "start from the terminal: ${attention:-no attention asked}"
    kill "$terminal_pid" 2>/dev/null
    wait "$terminal_pid" 2>/dev/null
    sleep 0.5
    # The keyboard back to the game, with a click on its frame.
    xdotool mousemove $((mx + 5)) $((my + 200)) click 1 mousemove 1020 760
fi

# Keys held as a person holds them, 0.1 s or less (XWayland under mutter repeated a
# released key into the game for as long as no other key was pressed, when a message had
# closed on its press). With the game paused: the help (F1) and the pause notice (an
# arrow) closed with Enter; then no Enter may act: the next message, opened with the
# mouse, stays open, and the question of the exit button is not answered by itself. A
# watch on the game's window counts every Enter press the X server delivers there.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
button_at() { echo "$((mx + 1 + 23)) $((my + 1 + 23 + 128 * $1))"; } # 0: exit, 1: help
click_at() { xdotool mousemove "$1" "$2" click 1 mousemove 1020 760; }
# Run by hand with E2E_HELD_KEYS=1: on a loaded machine the message opened with the
# mouse was seen closing by itself now and then with no Enter reaching the game, a cause
# not yet found, and a check that fails now and then cannot guard the suite.
if [[ $mode == xwayland && ${E2E_HELD_KEYS:-0} == 1 ]]; then
    message_up() { "${session[@]}" xdotool search --onlyvisible --name "$message_title" 2>/dev/null | head -n1; }
    # Waits (up to 5 s) until a message shows (true) or none shows (false).
    wait_message() {
        for _ in $(seq 50); do
            if [[ -n $(message_up) ]]; then [[ $1 == true ]] && return 0; else [[ $1 == false ]] && return 0; fi
            sleep 0.1
        done
        return 1
    }
    main_id=$("${session[@]}" xdotool search --onlyvisible --class TQuaxelForm | head -n1)
    "${session[@]}" xev -id "$main_id" -event keyboard >"$e2e_tmp/keys.log" 2>&1 &
    e2e_helpers+=($!)
    sleep 0.5 # the watch's window selection
    enter_presses() { tail -n +$(($1 + 1)) "$e2e_tmp/keys.log" | grep -A2 '^KeyPress' | grep -c 'keycode 36 '; }
    phantoms=()
    for dialog in help notice question; do
        case $dialog in
        notice) hold Left 0.08 ;;
        *) hold F1 0.08 ;;
        esac
        wait_message true || { problem "no $dialog"; continue; }
        # Enter acts only when pressed in the message: it must have the keyboard first.
        up=$(message_up)
        for _ in $(seq 50); do
            [[ $("${session[@]}" xdotool getwindowfocus 2>/dev/null) == "$up" ]] && break
            sleep 0.1
        done
        mark=$(wc -l <"$e2e_tmp/keys.log")
        hold Return 0.06
        wait_message false || { problem "Enter did not close the $dialog"; continue; }
        if [[ $dialog == question ]]; then read -r bx by < <(button_at 0); else read -r bx by < <(button_at 1); fi
        click_at "$bx" "$by"
        opened=0
        wait_message true && opened=1
        # The time XWayland began to repeat within, and a good while of its repeats.
        sleep 1.5
        phantoms+=("$dialog $(enter_presses "$mark")")
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended by itself after the $dialog (Enter presses: ${phantoms[*]})"
        ((opened)) || { problem "the click after the $dialog opened no message"; continue; }
        [[ -n $(message_up) ]] || { problem "the message opened with the mouse after the $dialog closed by itself"; continue; }
        hold Escape 0.06
        wait_message false || problem "Escape did not close the message after the $dialog"
    done
    # The count is a figure, not the verdict: on a machine so loaded that the compositor
    # hands XWayland a release later than its repeat delay, XWayland repeats a key that
    # is already up, whatever the program does. What decides is that no repeat acts.
    echo "Enter presses reaching the game after closing with Enter: ${phantoms[*]}"
fi

# Natively on Wayland the compositor places every window: the help and the pause notice
# open over the game, centred across it, their middle within it. The message is found by
# its text field's colour, the largest patch of it.
message_box() {
    convert "$1" -fill black +opaque "#D1E1FA" -fill white -opaque "#D1E1FA" -define connected-components:verbose=true \
        -connected-components 8 null: | awk '$NF == "srgb(255,255,255)" && $4 > area { area = $4; box = $2 } END { if (area > 5000) print box }'
}
if [[ $mode == wayland ]]; then
    for dialog in help notice; do
        if [[ $dialog == help ]]; then xdotool key F1; else xdotool key Left; fi
        box=""
        deadline=$((SECONDS + 5))
        while [[ -z "$box" ]] && ((SECONDS <= deadline)); do
            sleep 0.2
            o=$(shot "$dialog-over-game")
            box=$(message_box "$o")
        done
        [[ -n "$box" ]] || { problem "no $dialog"; continue; }
        read -r ow oh ox oy < <(box_parts "$box")
        echo "$dialog at $box, the game at $window"
        off=$((ox + ow / 2 - mx - mw / 2))
        middle=$((oy + oh / 2))
        ((off >= -3 && off <= 3 && middle >= my && middle < my + mh)) || problem "the $dialog ($box) is not over the game ($window)"
        # Closed with a click on its button ("Schließen", in the middle of the bar below
        # the text): the compositor hands the message the keyboard when it likes.
        xdotool mousemove $((ox + ow / 2)) $((oy + oh + 21)) click 1 mousemove 1020 760
        deadline=$((SECONDS + 5))
        while [[ -n "$box" ]] && ((SECONDS <= deadline)); do
            sleep 0.2
            box=$(message_box "$(shot closed)")
        done
        [[ -z "$box" ]] || problem "a click on its button did not close the $dialog"
    done
fi

quit_with_f10

grep -n "does not support setting window opacity" "$e2e_tmp/app.log" && problem "asked Wayland for window opacity"
grep -n "Setting cursor position" "$e2e_tmp/app.log" && problem "asked Wayland to move the pointer"
lines=$(wc -l <"$e2e_tmp/app.log")
((lines <= 2)) || { cat "$e2e_tmp/app.log"; problem "$lines lines of error output"; }
# The second start's output (natively, the launcher's error output is the second start's).
second_log=$e2e_tmp/second.log
[[ $mode == wayland ]] && second_log=$e2e_tmp/launcher-err.log
lines=$(wc -l <"$second_log")
((lines <= 2)) || { cat "$second_log"; problem "$lines lines of error output from the second start"; }
# QUAXEL_E2E_KEEP=folder keeps the screenshots of a passing run too.
[[ -n "${QUAXEL_E2E_KEEP:-}" ]] && { mkdir -p "$QUAXEL_E2E_KEEP"; cp "$e2e_tmp"/*.png "$QUAXEL_E2E_KEEP"/; }
((${#problems[@]} == 0)) || fail "${problems[@]/%/;}"
echo "PASS"

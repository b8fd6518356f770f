#!/usr/bin/env bash
# What the idle main window costs GNOME's compositor, against the floor window (the
# cheapest Qt window that does what the main window must do while nobody plays;
# ../shared/bench beside the project) and against an empty desktop.
#
# mutter runs headless (--headless with a virtual 1024x768 monitor): it then paints with
# its software renderer, without a GPU and without an outer X server whose own work would
# be mixed in, and it paints only what its clients damage, which is what is measured.
# The programs run through mutter's XWayland (as the game starts on GNOME, preferring
# xcb) and natively on Wayland; each turn starts one program alone (or none: the
# baseline), waits until its window is up and settled, measures one span of mutter's (and
# XWayland's) processor time, and ends it. Baseline, game and floor take turns, game and
# floor swapping places every round, so that a machine that gets busier or quieter
# meanwhile hits them alike. Medians over the spans: with any client at all, mutter has
# bursts of several times its usual work every dozen seconds or so, which a mean would
# hand to whichever program's span they fall in. Goal: game within 1.2x of the floor.
# Then, natively on Wayland, how often each program commits its surfaces while idle
# (WAYLAND_DEBUG=client), which is what makes mutter paint.
# It prints numbers and never fails on them.
#
# Usage: bench_compositor.sh <path to Quaxel> [seconds per span, default 6]
#   SPANS spans of each (default 5); MODES "xwayland wayland" (default both);
#   SETTLE seconds after the window is up before a span (default 3); FLOOR_PROGRAM or
#   FLOOR_DIR as for bench_window.sh.
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-6}
spans=${SPANS:-5}
modes=${MODES:-xwayland wayland}
settle=${SETTLE:-3}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
command -v mutter >/dev/null || { echo "mutter is not installed: nothing measured"; exit 0; }

if [[ -z "${FLOOR_PROGRAM:-}" ]]; then
    source "$here/floor.sh"
    find_floor "$root"
    [[ -n "$FLOOR_PROGRAM" ]] || { echo "No floor window found (looked in: ${floor_places[*]})"; exit 1; }
fi
logo=$root/resources/logo/logo.gif

tmp=$(mktemp -d)
pids=()
client=""
cleanup() {
    [[ -n "$client" ]] && kill "$client" 2>/dev/null
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$tmp/run HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config
mkdir -p "$HOME" "$tmp/bin"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
export ALSA_CONFIG_PATH=$root/tests/services/fixtures/nodevice.asoundrc QT_FONT_DPI=96 QT_SCALE_FACTOR=1
cp "$program" "$tmp/bin/Quaxel" # its high-score file lands beside it

dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" >"$tmp/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/bus" ]] && break; sleep 0.05; done
socket=quaxel-bench
mutter --headless --virtual-monitor 1024x768 --wayland --wayland-display=$socket >"$tmp/mutter.log" 2>&1 &
mutter_pid=$!
pids+=("$mutter_pid")
xdisplay="" xauth="" xwayland_pid=""
for _ in $(seq 300); do
    xwayland_pid=$(pgrep -P "$mutter_pid" -x Xwayland | head -n1 || true)
    if [[ -n "$xwayland_pid" ]]; then
        read -r -a args < <(ps -o args= -p "$xwayland_pid")
        for ((i = 1; i < ${#args[@]}; i++)); do
            [[ ${args[i]} == :* && -z "$xdisplay" ]] && xdisplay=${args[i]}
            [[ ${args[i]} == -auth ]] && xauth=${args[i + 1]}
        done
        DISPLAY=$xdisplay XAUTHORITY=$xauth xdpyinfo >/dev/null 2>&1 && break
    fi
    sleep 0.1
done
[[ -n "$xdisplay" && -S "$XDG_RUNTIME_DIR/$socket" ]] || { echo "mutter did not start"; cat "$tmp/mutter.log"; exit 1; }
sleep 2

# The monotonic clock, then the processor time of whole processes, in nanoseconds (the
# process CPU clock; /proc/PID/stat counts only in 10 ms steps). Rates are taken over the
# clock's span: on a busy machine starting python alone takes a good part of a second.
cpu_ns() {
    python3 -c '
import sys, time
print(time.monotonic_ns(), " ".join(str(time.clock_gettime_ns(((~int(p)) << 3) | 2)) for p in sys.argv[1:]))' "$@"
}

# Starts a program on mutter's XWayland or natively on Wayland (with WAYLAND_DEBUG=$debug
# where that is set); sets client.
debug=""
start_client() {
    local mode=$1
    shift
    (
        [[ -n "$debug" ]] && export WAYLAND_DEBUG=$debug
        if [[ $mode == wayland ]]; then
            export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
        else
            export DISPLAY=$xdisplay XAUTHORITY=$xauth
        fi
        exec "$@"
    ) >>"$tmp/clients.log" 2>&1 &
    client=$!
}
# Waits until the program's window is up: on XWayland until it is mapped (the game's main
# window, class TQuaxelForm; the floor's, named floor at first), natively a fixed while
# (the greeting takes two seconds); then SETTLE seconds more.
wait_window() {
    local mode=$1 what=$2
    if [[ $mode == xwayland ]]; then
        local search=(--class TQuaxelForm)
        [[ $what == floor ]] && search=(--pid "$client")
        for _ in $(seq 300); do
            [[ -n $(DISPLAY=$xdisplay XAUTHORITY=$xauth xdotool search --onlyvisible "${search[@]}" 2>/dev/null) ]] && break
            sleep 0.1
        done
    else
        sleep $([[ $what == game ]] && echo 8 || echo 2)
    fi
    sleep "$settle"
}
stop_client() {
    [[ -n "$client" ]] || return 0
    kill "$client" 2>/dev/null || true
    wait "$client" 2>/dev/null || true
    client=""
    sleep 1
}

# One turn: the program up, one span measured, the program ended. Appends the span's
# processor time per second (ms/s) of mutter and of mutter with XWayland to the lists of
# its kind.
declare -A mutter_ms total_ms
turn() {
    local mode=$1 what=$2 before after m x
    case $what in
    game) start_client "$mode" "$tmp/bin/Quaxel" ;;
    floor) start_client "$mode" "$FLOOR_PROGRAM" "$logo" ;;
    esac
    [[ $what == baseline ]] || wait_window "$mode" "$what"
    read -r -a before <<<"$(cpu_ns "$mutter_pid" "$xwayland_pid")"
    sleep "$seconds"
    read -r -a after <<<"$(cpu_ns "$mutter_pid" "$xwayland_pid")"
    stop_client
    m=$(awk -v n=$((after[1] - before[1])) -v t=$((after[0] - before[0])) 'BEGIN { printf "%.1f", 1000 * n / t }')
    x=$(awk -v n=$((after[2] - before[2])) -v t=$((after[0] - before[0])) 'BEGIN { printf "%.1f", 1000 * n / t }')
    mutter_ms[$what]+="$m "
    total_ms[$what]+="$(awk -v m="$m" -v x="$x" 'BEGIN { printf "%.1f", m + x }') "
    printf '  %-9s %-8s mutter %6.1f ms/s, Xwayland %6.1f ms/s\n' "$mode" "$what" "$m" "$x"
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print NR ? (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) : 0 }'; }
# Game against floor of the same round, span by span: the ratios the machine's drift
# touches least.
pair_ratios() {
    paste -d' ' <(tr ' ' '\n' <<<"$1" | grep .) <(tr ' ' '\n' <<<"$2" | grep .) |
        awk '{ printf "%s ", ($2 > 0 ? sprintf("%.2f", $1 / $2) : "-") }'
}
row() {
    local label=$1 b g f
    b=$(median <<<"$2") g=$(median <<<"$3") f=$(median <<<"$4")
    printf '  %-20s %8.1f %8.1f %8.1f %7.2fx   (per round: %s)\n' "$label" "$b" "$g" "$f" \
        "$(awk -v g="$g" -v f="$f" 'BEGIN { print (f > 0 ? g / f : 0) }')" "$(pair_ratios "$3" "$4")"
}

# How many surface commits a program sends per second while idle, natively on Wayland.
commits_per_second() {
    local what=$1 log=$tmp/wayland-debug-$1.log
    case $what in
    game) debug=client start_client wayland "$tmp/bin/Quaxel" ;;
    floor) debug=client start_client wayland "$FLOOR_PROGRAM" "$logo" ;;
    esac
    debug=""
    wait_window wayland "$what"
    : >"$tmp/clients.log"
    sleep "$seconds"
    cp "$tmp/clients.log" "$log"
    stop_client
    # The commits by surface, and what else the program sends most.
    awk -v s="$seconds" -v w="$what" '
        /-> wl_surface@[0-9]+\.commit\(\)/ { match($0, /wl_surface@[0-9]+/); n[substr($0, RSTART, RLENGTH)]++; all++ }
        END {
            printf "  %-6s %5.1f commits/s", w, all / s
            for (k in n) printf "  %s: %.1f/s", k, n[k] / s
            printf "\n"
        }' "$log"
    grep -o -- '-> [a-z_0-9]*@[0-9]*\.[a-z_]*' "$log" | sed 's/@[0-9]*//' | sort | uniq -c | sort -rn | head -n 6 |
        awk -v s="$seconds" '{ printf "           %6.1f/s %s\n", $1 / s, $3 }'
}

echo "mutter $(mutter --version | head -n1 | awk '{print $2}'), headless, 1024x768; $spans spans of $seconds s each"
for mode in $modes; do
    mutter_ms=() total_ms=()
    echo "$mode:"
    for round in $(seq "$spans"); do
        order="game floor"
        ((round % 2)) || order="floor game"
        turn "$mode" baseline
        for what in $order; do turn "$mode" "$what"; done
    done
    echo "$mode, processor time per second of a span (ms/s), medians of $spans spans:"
    printf '  %-20s %8s %8s %8s %8s\n' "" "nothing" "game" "floor" "game/floor"
    row mutter "${mutter_ms[baseline]}" "${mutter_ms[game]}" "${mutter_ms[floor]}"
    [[ $mode == xwayland ]] && row "mutter + Xwayland" "${total_ms[baseline]}" "${total_ms[game]}" "${total_ms[floor]}"
done
if [[ " $modes " == *" wayland "* ]]; then
    echo "natively on Wayland, requests sent while idle ($seconds s each):"
    commits_per_second game
    commits_per_second floor
fi

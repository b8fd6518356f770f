#!/usr/bin/env bash
# The main window's cost against the floor window: the cheapest Qt window that does what
# the main window must do while nobody plays (the logo animation, the title renamed every
# 200 ms; ../shared/bench beside the project). Both run side by side on one Xvfb for the
# same spans, so drift of the machine hits both alike; absolute figures on shared machines
# wander from run to run, the ratios much less.
#
# Phases, each measured on both processes over the same span:
#   no game   the window as it starts, nobody playing
#   game      a game at level 1 with a key every 200 ms
#   paused    that game paused
# Then the peak resident memory (VmHWM) of both. Goals: no game and paused within 1.15x
# of the floor's processor time, the game within 2x, peak memory within 1.25x (1.35x
# with the sound server).
# Before all that, the time from launch to the first window on the screen (the game's is
# the greeting bird), each program launched and ended again several times, taking turns,
# on the same X server; the goal is no more than the floor's + 30 ms.
# It prints numbers and never fails on them.
#
# Usage: bench_window.sh <path to Quaxel> [seconds per phase, default 20]
#   SOUND=none measures without any sound device, SOUND=pulse against a private PulseAudio
#   server (the sound button then watches a real mixer); by default both, one after the
#   other. FLOOR_DIR names the floor's folder when it is not found beside the project.
#   FIRST_WINDOW_RUNS launches of each for the first window (default 11, 0 leaves it out);
#   PROBE names firstwindow_probe when it is not in the build folder beside the program
#   (build/bench/firstwindow_probe for build/src/program/Quaxel).
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

# The floor is built once and handed to both sound settings.
if [[ -z "${FLOOR_PROGRAM+set}" ]]; then
    source "$here/floor.sh"
    find_floor "$root"
    if [[ -z "$FLOOR_PROGRAM" ]]; then
        echo "No floor window found (looked for build-floor.sh in: ${floor_places[*]})."
        echo "Measuring the game alone, without the floor comparison."
    fi
    export FLOOR_PROGRAM
fi

if [[ -z "${SOUND:-}" ]]; then
    SOUND=none "$0" "$@"
    echo
    SOUND=pulse "$0" "$@"
    exit 0
fi
if [[ "$SOUND" == pulse && -z "${QUAXEL_TEST_SINK:-}" ]]; then
    exec "$here/../tests/services/with-soundserver.sh" env SOUND=pulse "$0" "$@"
fi
source "$here/../tests/e2e/xvfb-session.sh"
[[ "$SOUND" == pulse ]] || export ALSA_CONFIG_PATH=$here/../tests/services/fixtures/nodevice.asoundrc

mkdir -p "$e2e_tmp/bin"
cp "$program" "$e2e_tmp/bin/Quaxel"

printf 'Sound: %s; %d s per phase\n' \
    "$([[ "$SOUND" == pulse ]] && echo "private $QUAXEL_SOUND_SERVER server" || echo "no sound device")" "$seconds"

# Launch to first window: firstwindow_probe starts the program, takes the moment its first
# window is mapped and ends it. Game and floor take turns, each starting first every
# other round, so that a machine that gets busier or quieter meanwhile hits both alike.
median() { sort -n | awk '{v[NR] = $1} END {print NR ? (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) : "-"}'; }
first_window() {
    local probe=${PROBE:-$(dirname "$program")/../../bench/firstwindow_probe} runs=${FIRST_WINDOW_RUNS:-11}
    ((runs > 0)) || return 0
    [[ -x "$probe" ]] || { echo "first window: firstwindow_probe not found at $probe (build the target, or set PROBE)"; return 0; }
    local game_ms=() floor_ms=() round order who ms
    for round in $(seq "$runs"); do
        order="game floor"
        ((round % 2)) || order="floor game"
        for who in $order; do
            if [[ $who == game ]]; then
                ms=$("$probe" "$e2e_tmp/bin/Quaxel") && game_ms+=("$ms")
            elif [[ -n "$FLOOR_PROGRAM" ]]; then
                ms=$("$probe" "$FLOOR_PROGRAM" "$root/resources/logo/logo.gif") && floor_ms+=("$ms")
            fi
        done
    done
    local game floor
    game=$(printf '%s\n' "${game_ms[@]}" | median)
    echo "first window, each of $runs launches (ms): game ${game_ms[*]}"
    if [[ -z "$FLOOR_PROGRAM" ]]; then
        echo "first window: game $game ms"
        return 0
    fi
    floor=$(printf '%s\n' "${floor_ms[@]}" | median)
    echo "first window, each of $runs launches (ms): floor ${floor_ms[*]}"
    awk -v g="$game" -v f="$floor" 'BEGIN { printf "first window: game %.1f ms, floor %.1f ms, %+.1f ms\n", g, f, g - f }'
}
first_window

floor_pid=""
if [[ -n "$FLOOR_PROGRAM" ]]; then
    "$FLOOR_PROGRAM" "$root/resources/logo/logo.gif" >/dev/null 2>&1 &
    floor_pid=$!
    floor_win=$(timeout 20 xdotool search --sync --pid "$floor_pid" | head -n1)
    xdotool windowmove "$floor_win" 0 0
fi
stop_floor() {
    [[ -n "$floor_pid" ]] && kill "$floor_pid" 2>/dev/null
    e2e_cleanup
}
trap stop_floor EXIT

"$e2e_tmp/bin/Quaxel" >/dev/null 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --class TQuaxelForm | head -n1)
# Side by side, so that neither window covers the other.
xdotool windowmove "$win" 600 200
sleep 2
xdotool windowfocus "$win" 2>/dev/null || true

# Processor time of whole processes in nanoseconds, every thread included, also those that
# have ended (the sound server's client threads come and go): the process CPU clock, which
# Linux lets anyone read. /proc/PID/stat counts only in 10 ms steps.
cpu_ns() {
    python3 -c '
import sys, time
print(" ".join(str(time.clock_gettime_ns(((~int(p)) << 3) | 2)) for p in sys.argv[1:]))' "$@"
}
pids=("$app_pid")
[[ -n "$floor_pid" ]] && pids+=("$floor_pid")

printf '%-40s %19s %19s %9s\n' "" "game CPU" "floor CPU" "ratio"
measure() {
    local label=$1 before after
    read -r -a before <<<"$(cpu_ns "${pids[@]}")"
    sleep "$seconds"
    read -r -a after <<<"$(cpu_ns "${pids[@]}")"
    awk -v l="$label" -v s="$seconds" -v g=$((after[0] - before[0])) \
        -v f="$([[ -n "$floor_pid" ]] && echo $((after[1] - before[1])) || echo -1)" 'BEGIN {
        printf "%-40s %7.3f s = %5.2f %%", l, g / 1e9, 100 * g / 1e9 / s
        if (f < 0)
            printf "\n"
        else if (f == 0)
            printf " %7.3f s = %5.2f %%         -\n", 0, 0
        else
            printf " %7.3f s = %5.2f %% %8.2fx\n", f / 1e9, 100 * f / 1e9 / s, g / f
    }'
}
peak_memory() {
    local label=$1 game floor=-1
    game=$(awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status")
    [[ -n "$floor_pid" ]] && floor=$(awk '/^VmHWM:/ {print $2}' "/proc/$floor_pid/status")
    awk -v l="$label" -v g="$game" -v f="$floor" 'BEGIN {
        printf "%-40s %16.1f MB", l, g / 1024
        if (f > 0)
            printf " %16.1f MB %8.2fx\n", f / 1024, g / f
        else
            printf "\n"
    }'
}

measure "no game (idle window)"
peak_memory "peak resident memory (VmHWM), no game"

xdotool key s
sleep 0.5
keys=$(for _ in $(seq $((seconds * 5 / 2 + 2))); do printf 'Left Right '; done)
xdotool key --delay 200 $keys &
keys_pid=$!
measure "game at level 1, a key every 200 ms"
wait "$keys_pid"

xdotool key p
sleep 0.5
measure "paused"
peak_memory "peak resident memory (VmHWM), at the end"

#!/usr/bin/env bash
# Processor time of the real program under Xvfb: 20 s of a game at level 1 with a key
# every 200 ms, then 20 s paused. Goals: below 1 % and below 0.2 % of one core.
# Usage: bench_window.sh <path to Quaxel> [seconds per phase]
#   With SOUND=pulse the program runs against a private PulseAudio server (its sound
#   button then polls a real mixer); by default it sees no sound device.
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)

if [[ "${SOUND:-none}" == pulse && -z "${QUAXEL_TEST_SINK:-}" ]]; then
    exec "$here/../tests/services/with-pulseaudio.sh" env SOUND=pulse "$0" "$@"
fi
source "$here/../tests/e2e/xvfb-session.sh"
[[ "${SOUND:-none}" == pulse ]] || export ALSA_CONFIG_PATH=$here/../tests/services/fixtures/nodevice.asoundrc

mkdir -p "$e2e_tmp/bin"
cp "$program" "$e2e_tmp/bin/Quaxel"
"$e2e_tmp/bin/Quaxel" >/dev/null 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --class TQuaxelForm | head -n1)
sleep 1
xdotool windowfocus "$win" 2>/dev/null || true

ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {
    local label=$1 before after
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v l="$label" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%-34s %6.2f s CPU in %d s = %5.2f %% of one core\n", l, t / hz, s, 100 * t / hz / s }'
}

xdotool key s
sleep 0.5
keys=$(for _ in $(seq $((seconds * 5 / 2))); do printf 'Left Right '; done)
xdotool key --delay 200 $keys &
measure "game at level 1, a key every 200 ms"
wait $!
xdotool key p
sleep 0.5
measure "paused"

#!/usr/bin/env bash
# The time from a key to the changed picture on the screen, with the game's sounds on and
# off, on a desktop as players have it: openbox, the xcompmgr compositor, a private
# sound server (PipeWire or PulseAudio, whichever the machine has), QT_SCALE_FACTOR=2. A key (Left and Right in turn) is sent with
# xdotool right after the falling piece has moved by itself, and the field is read from
# the screen until it changes (keylatency_probe). Sounds on and off take turns in blocks,
# each block in a new game (sounds off: switched off with G), so that drift of a shared
# machine hits both alike. Goal: with sounds on the picture comes no later than with
# sounds off, give or take the noise. It prints numbers and never fails on them.
#
# Usage: bench_keylatency.sh <path to Quaxel> [keys per block, default 20] [blocks, default 3]
#   PROBE names keylatency_probe when it is not in the build folder beside the program
#   (build/bench/keylatency_probe for build/src/program/Quaxel).
set -euo pipefail
program=$(realpath "$1")
per_block=${2:-20}
blocks=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
probe=${PROBE:-$(dirname "$program")/../../bench/keylatency_probe}
[[ -x "$probe" ]] || { echo "keylatency_probe not found at $probe (build the target, or set PROBE)"; exit 2; }
probe=$(realpath "$probe")

if [[ -z "${QUAXEL_TEST_SINK:-}" ]]; then
    exec "$here/../tests/services/with-soundserver.sh" "$0" "$@"
fi
# The desktop of the end-to-end tests, without their busy loops: this measures the
# program, not the load.
export E2E_DESKTOP=1 E2E_LOAD=0
source "$here/../tests/e2e/xvfb-session.sh"
s=$e2e_scale

start_game "$program"
win=$(main_window) || { echo "no main window"; exit 1; }
sleep 2 # the greeting's end and the fade-in
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
# The field: 203 x 404 at 48,48 of the client area, which lies inside a 1-pixel border.
field=($((X + s * 49)) $((Y + s * 49)) $((203 * s)) $((404 * s)))

: >"$e2e_tmp/on.txt"
: >"$e2e_tmp/off.txt"
for block in $(seq "$blocks"); do
    for sound in on off; do
        xdotool key s # a new game asks the sound device afresh: sounds on
        sleep 0.5
        [[ $sound == off ]] && { xdotool key g; sleep 0.2; }
        "$probe" "${field[@]}" "$per_block" Left Right >>"$e2e_tmp/$sound.txt"
    done
    echo "block $block of $blocks done" >&2
done

python3 - "$e2e_tmp/on.txt" "$e2e_tmp/off.txt" "$per_block" "$blocks" <<'PY'
import statistics, sys
def load(path):
    values = [line.split()[1] for line in open(path) if line.strip()]
    return [float(v) for v in values if v != "-"], sum(v == "-" for v in values)
on, on_missed = load(sys.argv[1])
off, off_missed = load(sys.argv[2])
def q(values, n):
    return statistics.quantiles(values, n=4)[n] if len(values) >= 2 else float("nan")
print(f"Key to changed picture on the desktop (openbox, xcompmgr, scale 2, PulseAudio), "
      f"{sys.argv[4]} blocks of {sys.argv[3]} keys each")
print(f"{'':24} {'sounds on':>10} {'sounds off':>11}")
for label, f in (("median (ms)", statistics.median), ("lower quartile (ms)", lambda v: q(v, 0)),
                 ("upper quartile (ms)", lambda v: q(v, 2)), ("fastest (ms)", min), ("slowest (ms)", max)):
    print(f"{label:24} {f(on):10.1f} {f(off):11.1f}")
print(f"{'keys measured':24} {len(on):10d} {len(off):11d}")
print(f"{'keys without change':24} {on_missed:10d} {off_missed:11d}")
PY

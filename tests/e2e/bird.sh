#!/usr/bin/env bash
# The bird window under Xvfb, over a plain green window: shaped to the bird (the
# corners and every pixel around the bird show the green below, no key colour and no
# black, clicks there reach the window below), centred on the screen, its balloon above
# it, and the balloon gone with the bird. Screenshots of every step stay in the folder given for a failed run.
# Usage: bird.sh <path to birdshow> <folder for screenshots of a failed run>
# With E2E_DESKTOP=1 (and under with-soundserver.sh) it runs on a desktop: window
# manager, compositor, screen scale 2, and the greeting is played.
set -uo pipefail
program=$1
shots=$2
source "$(dirname "$0")/xvfb-session.sh"

[[ -n "${QUAXEL_TEST_SINK:-}" ]] || export ALSA_CONFIG_PATH=$(dirname "$0")/../services/fixtures/nodevice.asoundrc
export QT_FONT_DPI=96
green="#2E8B57"

step() {
    for _ in $(seq 200); do
        [[ -e "$e2e_tmp/steps/$1" ]] && return 0
        sleep 0.05
    done
    fail "the step '$1' did not come"
}
balloons() { xdotool search --onlyvisible --class TBalloon 2>/dev/null; }
# The program holds each step until the test has looked at it.
done_with() { : >"$e2e_tmp/steps/go-$1"; }

mkdir -p "$e2e_tmp/steps"
"$program" "$e2e_tmp/steps" >"$e2e_tmp/app.log" 2>&1 &
app_pid=$!
s=$e2e_scale

step background
before=$(shot background)
done_with background

step hallo
hallo=$(shot hallo)
# What is on the screen is read together with the screenshot.
bird=$(xdotool search --onlyvisible --name '^Form_Vogel$' | head -n1)
[[ -n "$bird" ]] || fail "no bird window"
balloon=$(balloons | head -n1)
[[ -n "$balloon" ]] || fail "no balloon while the bird says hallo"
balloon_place=$(xdotool getwindowgeometry --shell "$balloon") || fail "the balloon vanished at once"
eval "$(xdotool getwindowgeometry --shell "$bird")"
VX=$X VY=$Y VW=$WIDTH VH=$HEIGHT
read -r SW SH < <(xdotool getdisplaygeometry)
[[ $VW == $((55 * s)) && $VH == $((85 * s)) ]] || fail "bird window ${VW}x${VH}, expected $((55 * s))x$((85 * s))"
# Centred on the screen, in the program's own pixels.
[[ $VX == $(((SW / s - 55) / 2 * s)) && $VY == $(((SH / s - 85) / 2 * s)) ]] \
    || fail "bird at $VX,$VY on a ${SW}x${SH} screen, not centred"

# Around the bird the green shows: the window's corners, the edges beside the head,
# and no key colour or black anywhere in the window's box.
for spot in "0 0" "54 0" "0 84" "54 84" "3 20" "51 20" "27 84"; do
    read -r px py <<<"$spot"
    [[ $(pixel "$hallo" $((VX + s * px)) $((VY + s * py))) == "$green" ]] \
        || fail "pixel $px,$py of the bird window does not show the window below"
done
has_colour "$hallo" "${VW}x${VH}+$VX+$VY" "#FF00FF" && fail "the key colour shows"
has_colour "$hallo" "${VW}x${VH}+$VX+$VY" "#000000" && fail "black shows in the bird window"
# The bird itself: its pale belly and the white of its eyes.
[[ $(pixel "$hallo" $((VX + s * 27)) $((VY + s * 55))) != "$green" ]] || fail "no bird where its belly should be"
has_colour "$hallo" "$((25 * s))x$((17 * s))+$((VX + 16 * s))+$((VY + 2 * s))" "#FFFFFF" || fail "no white eyes"

# The balloon stands above the bird, its arrow at the bird's top edge. Centred, the
# bird's left edge lies left of the screen's middle, so the balloon opens to the right.
eval "$balloon_place"
[[ $((Y + HEIGHT)) == "$VY" ]] || fail "balloon bottom at $((Y + HEIGHT)), bird top at $VY"
(( X > VX && X + WIDTH > VX + VW )) || fail "balloon at $X..$((X + WIDTH)) does not open to the right of the bird"

# A click beside the bird's head, inside its window's box, reaches the window below.
xdotool mousemove $((VX + 3 * s)) $((VY + 20 * s)) click 1
step clicked
done_with hallo

step second
shot second >/dev/null
[[ $(balloons | wc -l) == 1 ]] || fail "not exactly one balloon after the second text"
done_with second

step gone
gone=$(shot gone)
[[ -z "$(balloons)" ]] || fail "the balloon outlived the bird"
same_region "$before" "$gone" "${SW}x${SH}+0+0" || fail "the screen after the bird differs from before it"
done_with gone

wait "$app_pid" 2>/dev/null
status=$?
app_pid=""
[[ $status == 0 ]] || fail "birdshow ended with $status"
[[ -n "${E2E_KEEP:-}" ]] && cp "$e2e_tmp"/*.png "$E2E_KEEP"/
echo "bird window OK (scale $s)"

#!/usr/bin/env bash
# Redraws all of the program's art and its greeting into resources/:
#     bash tools/make_art.sh
# Needs Qt 6 development files, cmake, ninja, ImageMagick, espeak-ng and sox.
# Runs are reproducible: the same tools give the same bytes, so `git status`
# afterwards shows only what a change to the generators really changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ART_BUILD_DIR:-$root/build-art}
res=$root/resources
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT

fail() {
    echo "make_art: $*" >&2
    exit 1
}

# --- pictures drawn by quaxel_artgen (Qt's painter) -------------------------------
cmake -S "$root/tools/artgen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
"$build/quaxel_artgen" "$res" "$frames"

# --- animated GIFs, put together from the drawn frames ------------------------------
# Every frame is whole and is cleared to transparent before the next one, so a
# wing that moves leaves no trace. The logo loops; the greeting bird plays once
# (no loop extension) and rests on its last frame.
mkdir -p "$res/logo" "$res/bird"
gif() {
    local name=$1 loop=$2 out=$3
    convert -dispose Background \
        -delay 5 "$frames/${name}_1.png" -delay 10 "$frames/${name}_2.png" -delay 5 "$frames/${name}_3.png" \
        -loop "$loop" +dither "$out"
}
gif logo 0 "$res/logo/logo.gif"
gif vogel 1 "$res/bird/vogel.gif"

# --- the greeting "Hallo" -------------------------------------------------------------
# A raised, friendly voice, leading silence cut, resampled to 11025 Hz and cut to
# exactly 3712 samples of 16 bits (7424 bytes of sound, about a third of a second)
# with a short fade so it ends without a click. -D: no dither, so every run gives
# the same bytes.
mkdir -p "$res/sound"
espeak-ng -v de -p 65 -s 175 --stdout 'Hallo' |
    sox -D -V1 -t wav - -t wav -e signed-integer -b 16 -c 1 "$res/sound/HALLO.wav" \
        silence 1 0.005 0.5% rate 11025 norm -1 pad 0 3712s trim 0 3712s fade h 0.004 3712s 0.05

# --- checks: every file has the size and form the program expects --------------------
expect() {
    local file=$1 want=$2 got
    [[ -f $res/$file ]] || fail "$file is missing"
    got=$(identify -format '%m %wx%h;' "$res/$file")
    [[ $got == "$want" ]] || fail "$file is '$got', expected '$want'"
}
for name in jpg_hg1 jpg_hg2 jpg_hg3 jpg_weihnacht; do
    expect "jpeg/$name.png" 'PNG 203x403;'
done
for name in bt_ende bt_minimize bt_mail bt_download btn_help; do
    expect "buttons/$name.png" 'PNG 21x21;'
done
for name in i_left i_right i_down; do
    expect "arrows/$name.png" 'PNG 24x24;'
done
expect arrows/i_up.png 'PNG 25x25;'
for name in INFO ERROR WARNING; do
    expect "icons/$name.png" 'PNG 16x16;'
done
for size in 16 24 32 48 64 128 256; do
    expect "appicon/quaxel-$size.png" "PNG ${size}x$size;"
done
expect logo/logo.gif 'GIF 23x32;GIF 23x32;GIF 23x32;'
expect bird/vogel.gif 'GIF 57x80;GIF 57x80;GIF 57x80;'
for gif in logo/logo.gif bird/vogel.gif; do
    delays=$(identify -format '%T,' "$res/$gif")
    [[ $delays == '5,10,5,' ]] || fail "$gif has frame delays $delays, expected 5,10,5"
done
grep -q NETSCAPE2.0 "$res/logo/logo.gif" || fail "logo.gif does not loop"
! grep -q NETSCAPE2.0 "$res/bird/vogel.gif" || fail "vogel.gif must play once"

# The arrows' background is the key colour: their corner must be pure white.
for name in i_left i_right i_down i_up; do
    corner=$(convert "$res/arrows/$name.png" -format '%[hex:p{0,0}]' info:)
    [[ $corner == FFFFFF ]] || fail "arrows/$name.png corner is #$corner, not white"
done

wav_format=$(soxi -t "$res/sound/HALLO.wav") wav_rate=$(soxi -r "$res/sound/HALLO.wav")
wav_bits=$(soxi -b "$res/sound/HALLO.wav") wav_channels=$(soxi -c "$res/sound/HALLO.wav")
wav_samples=$(soxi -s "$res/sound/HALLO.wav") wav_bytes=$(stat -c %s "$res/sound/HALLO.wav")
[[ "$wav_format $wav_rate $wav_bits $wav_channels $wav_samples $wav_bytes" == "wav 11025 16 1 3712 7468" ]] ||
    fail "HALLO.wav is $wav_format $wav_rate Hz $wav_bits bit $wav_channels ch, $wav_samples samples, $wav_bytes bytes"

echo "make_art: all pictures and the greeting redrawn in $res"

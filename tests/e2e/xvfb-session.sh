#!/usr/bin/env bash
# Sourced by end-to-end tests: starts a private Xvfb (display number chosen by the
# server itself) and a private runtime folder, and stops both when the test ends.
# Afterwards DISPLAY points at the new server.

e2e_tmp=$(mktemp -d)
export XDG_RUNTIME_DIR=$e2e_tmp/run HOME=$e2e_tmp/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$e2e_tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 20 -u "$displayfd" display
[[ -n "$display" ]] || { echo "Xvfb did not start"; cat "$e2e_tmp/xvfb.log"; exit 1; }
export DISPLAY=:$display
unset WAYLAND_DISPLAY

e2e_cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

# Reads the colour of one screen pixel from a screenshot as #RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }
# Number of different colours in a region WxH+X+Y of a screenshot.
colours() { convert "$1" -crop "$2" +repage -unique-colors -depth 8 txt:- | grep -c '#'; }
# Whether two screenshots differ inside a region.
same_region() {
    local a b
    a=$(convert "$1" -crop "$3" +repage -depth 8 rgb:- | md5sum)
    b=$(convert "$2" -crop "$3" +repage -depth 8 rgb:- | md5sum)
    [[ "$a" == "$b" ]]
}

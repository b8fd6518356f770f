#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game from another
# folder under a private Xvfb, as someone who installed it would: the desktop finds its
# entry, icons and metadata; its window appears; with the prefix read-only, the
# high-score list goes to the user's data folder and nothing is written elsewhere.
# Usage: install.sh <build folder> <desktop id> <folder for the logs of a failed run>
set -uo pipefail
build=$1
id=$2
shots=$3
source "$(dirname "$0")/../e2e/xvfb-session.sh"

prefix=$e2e_tmp/prefix
# A prefix made read-only by its permissions must be writable again to be removed.
trap 'chmod -R u+w "$prefix" 2>/dev/null; e2e_cleanup' EXIT
cmake --install "$build" --prefix "$prefix" >"$e2e_tmp/install.log" 2>&1 || fail "cmake --install failed"
[[ -x $prefix/bin/Quaxel ]] || fail "no program in $prefix/bin"
[[ -f $prefix/share/applications/$id.desktop ]] || fail "no desktop entry"
[[ -f $prefix/share/metainfo/$id.metainfo.xml ]] || fail "no AppStream metadata"
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [[ $(identify -format '%m %wx%h' "$icon" 2>/dev/null) == "PNG ${size}x$size" ]] || fail "icon $icon is missing or not ${size}x$size"
done
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=Quaxel" "$prefix/share/applications/$id.desktop" || fail "the desktop entry starts another program"

# Started from a working folder of its own, the way a menu or a terminal elsewhere would.
export XDG_DATA_HOME=$e2e_tmp/data
export ALSA_CONFIG_PATH=$e2e_here/../services/fixtures/nodevice.asoundrc QT_FONT_DPI=96
work=$e2e_tmp/work
mkdir -p "$work" "$XDG_DATA_HOME"
cd "$work" || fail "no working folder"

# The prefix read-only, as /usr or /opt is for a user: a read-only bind mount in a
# private mount namespace (root would write through mere permissions), or without
# one, for a user other than root, the permissions.
readonly_check=1
if [[ $(id -u) == 0 ]] && unshare -m true 2>/dev/null; then
    ns=(unshare -m)
elif unshare -rm true 2>/dev/null; then
    ns=(unshare -rm)
elif [[ $(id -u) != 0 ]]; then
    ns=()
    chmod -R a-w "$prefix"
else
    ns=()
    readonly_check=0
    echo "no private mount namespace here: the read-only prefix is not checked"
fi
if ((${#ns[@]})); then
    "${ns[@]}" bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"' _ \
        "$prefix" "$prefix/bin/Quaxel" >"$e2e_tmp/app.log" 2>&1 &
else
    "$prefix/bin/Quaxel" >"$e2e_tmp/app.log" 2>&1 &
fi
app_pid=$!

# The greeting comes first; the main window follows within seconds.
timeout 30 xdotool search --sync --class TQuaxelForm >/dev/null || fail "the installed game shows no window"
kill -0 "$app_pid" 2>/dev/null || fail "the installed game ended"
if ((readonly_check)); then
    [[ -d $XDG_DATA_HOME/Quaxel ]] || fail "the high-score list has no place in the user's data folder"
    [[ ! -e $prefix/bin/Quaxel.HSC ]] || fail "a high-score list was written into the read-only prefix"
fi
[[ -z $(ls -A "$work") ]] || fail "the game wrote into its working folder: $(ls -A "$work")"
echo "installed into $prefix and started"

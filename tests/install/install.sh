#!/usr/bin/env bash
# Installs the game into a fresh prefix and starts the installed game from another
# folder under a private Xvfb, as someone who installed it would: the desktop finds its
# entry, icons and metadata, which pass the desktop's own validators; the entry's
# command, looked up on PATH, starts the game and its window appears; with the prefix
# read-only, the high-score list goes to the user's data folder and nothing is
# written elsewhere.
# Usage: install.sh <build folder> <desktop id> <folder for the logs of a failed run> [<package>]
# Without a package the build is installed with cmake --install (the program in bin);
# with one, the Debian package is unpacked into a temporary root (dpkg-deb -x) whose
# /usr is the prefix, the program in games as Debian keeps it.
set -uo pipefail
build=$1
id=$2
shots=$3
package=${4:-}
source "$(dirname "$0")/../e2e/xvfb-session.sh"

if [[ -n $package ]]; then
    prefix=$e2e_tmp/root/usr
    program=$prefix/games/Quaxel
else
    prefix=$e2e_tmp/prefix
    program=$prefix/bin/Quaxel
fi
# A prefix made read-only by its permissions must be writable again to be removed.
trap 'chmod -R u+w "$prefix" 2>/dev/null; e2e_cleanup' EXIT
if [[ -n $package ]]; then
    dpkg-deb -x "$package" "$e2e_tmp/root" >"$e2e_tmp/install.log" 2>&1 || fail "dpkg-deb -x $package failed"
else
    cmake --install "$build" --prefix "$prefix" >"$e2e_tmp/install.log" 2>&1 || fail "cmake --install failed"
fi
[[ -x $program ]] || fail "no program at $program"
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[[ -f $entry ]] || fail "no desktop entry"
[[ -f $metainfo ]] || fail "no AppStream metadata"
desktop-file-validate "$entry" || fail "the installed desktop entry is not valid"
appstreamcli validate --no-net --strict "$metainfo" || fail "the installed AppStream metadata is not valid"
# Both speak English, and German to a German desktop; the menu's comment and the software
# centre's summary say the same in each language.
comment_en=$(sed -n 's/^Comment=//p' "$entry")
comment_de=$(sed -n 's/^Comment\[de\]=//p' "$entry")
summary_en=$(sed -n 's:^ *<summary>\(.*\)</summary>$:\1:p' "$metainfo")
summary_de=$(sed -n 's:^ *<summary xml\:lang="de">\(.*\)</summary>$:\1:p' "$metainfo")
[[ -n $comment_de && $comment_de != "$comment_en" ]] || fail "the desktop entry has no German comment of its own"
[[ -n $summary_de && $summary_de != "$summary_en" ]] || fail "the AppStream metadata has no German summary of its own"
[[ $comment_en == "$summary_en" ]] || fail "comment '$comment_en' and summary '$summary_en' differ"
[[ $comment_de == "$summary_de" ]] || fail "German comment '$comment_de' and summary '$summary_de' differ"
grep -q '^GenericName\[de\]=.' "$entry" || fail "the desktop entry has no German generic name"
grep -q '^Keywords\[de\]=.' "$entry" || fail "the desktop entry has no German keywords"
paragraphs_en=$(grep -c '^ *<p>' "$metainfo")
paragraphs_de=$(grep -c '^ *<p xml:lang="de">' "$metainfo")
((paragraphs_en > 0 && paragraphs_de == paragraphs_en)) \
    || fail "the description has $paragraphs_en English paragraphs and $paragraphs_de German ones"
# The manual page in English, and in German where man looks for a German reader's, each
# formatted without a warning.
for page in "en man6 DESCRIPTION" "de de/man6 BESCHREIBUNG"; do
    read -r language folder heading <<<"$page"
    found=$(MANPATH=$prefix/share/man LANGUAGE= man -L "$language" -w 6 Quaxel 2>/dev/null)
    [[ $found == "$prefix/share/man/$folder/Quaxel.6.gz" ]] || fail "man -L $language finds '$found', not $folder/Quaxel.6.gz"
    zgrep -qx "\.SH $heading" "$found" || fail "$found is not the manual page in language $language"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$found" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man warns about $found: $warnings"
done
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [[ $(identify -format '%m %wx%h' "$icon" 2>/dev/null) == "PNG ${size}x$size" ]] || fail "icon $icon is missing or not ${size}x$size"
done
grep -qx "Icon=$id" "$entry" || fail "the desktop entry names another icon"
command=$(sed -n 's/^Exec=//p' "$entry")
[[ $command == "$(basename "$program")" ]] || fail "the desktop entry starts '$command', not the installed $program"
# The desktop looks the command up on PATH, where the program's folder is.
export PATH=$(dirname "$program"):$PATH

# Started from a working folder of its own, the way a menu or a terminal elsewhere would.
export XDG_DATA_HOME=$e2e_tmp/data
export ALSA_CONFIG_PATH=$e2e_here/../services/fixtures/nodevice.asoundrc QT_FONT_DPI=96
# The logo's web page below must find no browser: no handler, and one that fails.
export XDG_DATA_DIRS=$e2e_tmp/nohandlers BROWSER=false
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
        "$prefix" "$command" >"$e2e_tmp/app.log" 2>&1 &
else
    "$command" >"$e2e_tmp/app.log" 2>&1 &
fi
app_pid=$!

# The greeting comes first; the main window follows within seconds.
timeout 30 xdotool search --sync --class TQuaxelForm >/dev/null || fail "the installed game shows no window"
kill -0 "$app_pid" 2>/dev/null || fail "the installed game ended"
if ((readonly_check)); then
    [[ -d $XDG_DATA_HOME/Quaxel ]] || fail "the high-score list has no place in the user's data folder"
    [[ ! -e $program.HSC ]] || fail "a high-score list was written into the read-only prefix"
fi
[[ -z $(ls -A "$work") ]] || fail "the game wrote into its working folder: $(ls -A "$work")"

# The start loads nothing of the network; the logo's web page then loads the network
# module, the one installed beside the program.
win=$(timeout 30 xdotool search --sync --onlyvisible --class TQuaxelForm | head -n1)
game_pid=$(xdotool getwindowpid "$win")
network_libraries=$(grep -oE '[^ ]*(libQt6Network|libcrypto|libgssapi_krb5|quaxel_network)[^ ]*' \
    "/proc/$game_pid/maps" | sort -u)
[[ -z $network_libraries ]] || fail "the start loaded network libraries: $network_libraries"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 63)) $((Y + 23)) click 1
module=""
for _ in $(seq 100); do
    module=$(grep -oE '/[^ ]*/quaxel/libquaxel_network\.so' "/proc/$game_pid/maps" | head -n1)
    [[ -n $module ]] && break
    sleep 0.1
done
[[ -n $module ]] || fail "a click on the logo loaded no network module"
[[ $module == "$prefix"/* ]] || fail "the network module came from $module, not from the installed $prefix"
echo "installed into $prefix and started as $command"

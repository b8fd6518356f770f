#!/usr/bin/env bash
# Checks what the Debian package tells apt about itself: its dependencies are the
# libraries dpkg-shlibdeps finds in its program and its module, plus only packages that carry no shared
# library (fonts and the like, which no linker sees); its changelog is well formed and
# its latest entry is the package's own version.
# Usage: package-fields.sh <package>
set -uo pipefail
package=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

dpkg-deb -x "$package" "$tmp/root" || exit 1
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
mapfile -t entries < <(sed 's/, */\n/g' <<<"$depends")

# dpkg-shlibdeps wants to run inside a source package; an empty control file will do.
mkdir "$tmp/root/debian" && touch "$tmp/root/debian/control"
# Every ELF file: the program, and the network module it loads on first use.
mapfile -t programs < <(cd "$tmp/root" && find usr -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
printf '%s\n' "${programs[@]}" | grep -qx 'usr/games/Quaxel' || fail "the package holds no program"
printf '%s\n' "${programs[@]}" | grep -q '/quaxel/libquaxel_network\.so$' || fail "the package holds no network module"
found=$(cd "$tmp/root" && dpkg-shlibdeps -O -e "${programs[@]}" 2>"$tmp/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p')
[[ -n $found ]] || { cat "$tmp/shlibdeps.log"; fail "dpkg-shlibdeps found no libraries"; }
mapfile -t libraries < <(sed 's/, */\n/g' <<<"$found")
for library in "${libraries[@]}"; do
    printf '%s\n' "${entries[@]}" | grep -qxF -- "$library" || fail "Depends lacks '$library' that dpkg-shlibdeps finds"
done
for qt in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6; do
    printf '%s\n' "${entries[@]}" | grep -q "^$qt\b" || fail "Depends lacks $qt"
done
# Every other entry is named by hand, and may not be a library from the linker's
# folders: that would be one the program does not link, or an unversioned second copy
# of one it does. (Plugins that are loaded by name live in folders below those.)
for entry in "${entries[@]}"; do
    printf '%s\n' "${libraries[@]}" | grep -qxF -- "$entry" && continue
    name=${entry%% *}
    files=$(dpkg-query -L "$name" 2>/dev/null) || { fail "'$name' is not installed here to look into"; continue; }
    shared=$(grep -E '^(/usr)?/lib(/[^/]*-linux-[^/]*)?/lib[^/]*\.so(\.[0-9]+)*$' <<<"$files" | head -3 | tr '\n' ' ')
    [[ -z $shared ]] || fail "Depends names $name by hand, a package of shared libraries: $shared"
done

zcat "$tmp/root/usr/share/doc/quaxel/changelog.gz" >"$tmp/changelog" || fail "no changelog"
latest=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>"$tmp/changelog.log")
[[ -s $tmp/changelog.log ]] && { cat "$tmp/changelog.log"; fail "the changelog is not well formed"; }
version=$(dpkg-deb -f "$package" Version)
[[ $latest == "$version" ]] || fail "the changelog's latest entry is $latest, the package is $version"
exit $status

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quaxel need,
# and only those that are missing. Usage: install-deps.sh [run|test]
set -euo pipefail

# dpkg-dev and file: CPack's Debian package reads the program's libraries with dpkg-shlibdeps.
build=(build-essential cmake ninja-build pkg-config qt6-base-dev libasound2-dev libinih-dev libxcb1-dev libssl-dev
       dpkg-dev file)
run=(fonts-wine fonts-liberation fonts-dejavu-core xdg-utils ca-certificates libasound2-plugins qt6-translations-l10n)
# clang and its runtime libraries (libFuzzer, the sanitizers) build the readers' fuzz targets.
# weston, xwayland and qt6-wayland run the program natively on a Wayland compositor.
test=(xvfb xdotool x11-utils x11-apps imagemagick openssl python3 pulseaudio pulseaudio-utils alsa-utils util-linux
      openbox xcompmgr wmctrl desktop-file-utils appstream lintian clang libclang-rt-14-dev
      weston xwayland qt6-wayland)

wanted=("${build[@]}" "${run[@]}")
if [[ "${1:-test}" == test ]]; then
    wanted+=("${test[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Root rights are needed to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

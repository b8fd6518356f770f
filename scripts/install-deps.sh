#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quaxel need,
# and only those that are missing. Usage: install-deps.sh [run|test]
set -euo pipefail

# dpkg-dev and file: CPack's Debian package reads the program's libraries with dpkg-shlibdeps.
# qt6-base-private-dev, libwayland-dev and wayland-protocols: a later start's activation
# token is handed to the compositor over Qt's own Wayland connection.
# qt6-tools-dev and qt6-l10n-tools: the translations are compiled into the program.
build=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev libasound2-dev libinih-dev libxcb1-dev libssl-dev
       libwayland-dev wayland-protocols qt6-tools-dev qt6-l10n-tools
       dpkg-dev file)
run=(fonts-wine fonts-liberation fonts-dejavu-core xdg-utils ca-certificates libasound2-plugins qt6-translations-l10n)
# clang and its runtime libraries (libFuzzer, the sanitizers) build the readers' fuzz targets.
# clang-format holds the sources to the project's format.
# weston, xwayland and qt6-wayland run the program natively on a Wayland compositor.
# mutter and KWin are the compositors of Debian's GNOME and Plasma desktops: the desktop tests
# run the program nested inside them, through XWayland and natively.
# at-spi2-core and python3-pyatspi read the game's controls the way a screen reader does, on
# a private session bus (dbus-daemon).
# orca, speech-dispatcher, speech-dispatcher-espeak-ng and espeak-ng are the screen reader and
# the speech of Debian 12's desktop, which the screen reader test listens to the game with;
# locales holds the German locale's source, built for that test where the machine has none.
test=(xvfb xdotool x11-utils x11-apps imagemagick openssl python3 pulseaudio-utils alsa-utils util-linux
      openbox xcompmgr wmctrl desktop-file-utils appstream lintian clang libclang-rt-14-dev clang-format
      weston xwayland qt6-wayland mutter kwin-wayland at-spi2-core python3-pyatspi dbus-daemon
      orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales)

installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]; }

# The sound tests run a private instance of the sound server the machine has. A machine
# with PulseAudio keeps it: PipeWire's ALSA plugin conflicts with it, and swapping a
# developer's sound server is not the test suite's business. Elsewhere PipeWire, Debian
# 12's default, with its PulseAudio server (pipewire-pulse), its own ALSA plugin and a
# session bus for WirePlumber.
if installed pulseaudio; then
    sound=(pulseaudio)
else
    sound=(pipewire wireplumber pipewire-pulse pipewire-alsa dbus-daemon)
fi

wanted=("${build[@]}" "${run[@]}")
if [[ "${1:-test}" == test ]]; then
    wanted+=("${test[@]}" "${sound[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
    installed "$pkg" || missing+=("$pkg")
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
# Never remove a package to make room: what conflicts with the machine's own setup is
# named, and the developer decides.
if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}"; then
    echo "Could not install ${missing[*]} without removing installed packages." >&2
    echo "What apt would remove to install them:" >&2
    apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null | sed -n 's/^Remv /  /p' >&2
    exit 1
fi

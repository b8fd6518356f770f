#!/usr/bin/env bash
# Installs what is missing, builds Quaxel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Quaxel braucht eine grafische Oberfläche (kein DISPLAY gesetzt)." >&2
    echo "Quaxel needs a graphical desktop (no DISPLAY set)." >&2
    exit 1
fi
bash scripts/install-deps.sh run
# The same build folder as the tests use; only the game itself is built here.
[[ -f build/CMakeCache.txt ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Quaxel
exec ./build/src/program/Quaxel

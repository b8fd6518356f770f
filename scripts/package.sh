#!/usr/bin/env bash
# Builds the game's Debian package: installs what is missing, makes a release build in
# build-package/ with the compiler and linker flags Debian builds its own packages with
# (hardening included), and packs it with CPack into
# build-package/quaxel_<version>_<architecture>.deb, installed under /usr.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run

eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
dir=build-package
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DQUAXEL_BUILD_TESTS=OFF -DQUAXEL_BUILD_BENCH=OFF -DQUAXEL_MODULES_FROM_BUILD_TREE=OFF \
      "-DCMAKE_CXX_FLAGS=$CPPFLAGS $CXXFLAGS" "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" "-DCMAKE_MODULE_LINKER_FLAGS=$LDFLAGS"
cmake --build "$dir" -j "$(nproc)" --target package
ls -l "$dir"/*.deb

#!/usr/bin/env bash
# Packs the build into its Debian package with CPack, as scripts/package.sh does for a
# release build, and checks the package file's name: quaxel_<version>_<architecture>.deb.
# Usage: build-package.sh <build folder> <package file expected>
set -euo pipefail
build=$1
package=$2
folder=$(dirname "$package")

rm -rf "$folder"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$folder"
made=$(cd "$folder" && ls -- *.deb)
[[ $made == "$(basename "$package")" ]] || { echo "CPack made '$made', not $(basename "$package")"; exit 1; }
echo "packed $package: $(stat -c %s "$package") bytes"

#!/usr/bin/env bash
# The rules of the sources that no compiler checks. Usage: source-rules.sh <project folder>
set -uo pipefail
cd "$1" || exit 2
folders=()
for folder in src tests fuzz tools bench; do
    [[ -d $folder ]] && folders+=("$folder")
done
status=0

# A project include that climbs out of its folder ("core/../services/waits.h") gets
# round the layers' include folders, or depends on where a file happens to lie.
if grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' "${folders[@]}"; then
    echo "FAIL: the includes above climb out of their folder with .."
    status=1
fi

# The project's format, with the clang-format that Debian 12 has.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")
else
    mapfile -t sources < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h')
fi
if ! clang-format --dry-run -Werror --style=file "${sources[@]}"; then
    echo "FAIL: the files above are not in the project's format (clang-format -i fixes them)"
    status=1
fi
((${#sources[@]} > 0)) || { echo "FAIL: no sources found"; status=1; }
exit $status

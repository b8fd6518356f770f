#!/usr/bin/env bash
# Usage: check-translations.sh LUPDATE TS-FILE SOURCE-LIST [LUPDATE-OPTION...]
# Fails when TS-FILE is behind the sources named in SOURCE-LIST (one path a line): lupdate,
# run with the options the build's update_translations uses on a copy of the file, would
# add a new text, change one or drop one that vanished; or when a translation in the file
# is unfinished, so that an English player would read German there.
set -uo pipefail
lupdate=$1 ts=$2 list=$3
shift 3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/$(basename "$ts")
cp "$ts" "$copy" || exit 1
if ! "$lupdate" "$@" "@$list" -ts "$copy" >"$work/lupdate.log" 2>&1; then
    cat "$work/lupdate.log"
    echo "FAIL: lupdate did not run"
    exit 1
fi

status=0
if ! cmp -s "$ts" "$copy"; then
    echo "FAIL: $ts is behind the sources; what lupdate would change (+ a text new or changed"
    echo "in the sources, - one no longer there):"
    diff -u "$ts" "$copy"
    status=1
fi
if grep -n -B3 'type="\(unfinished\|vanished\|obsolete\)"' "$ts"; then
    echo "FAIL: $ts holds translations that are not finished"
    status=1
fi
((status == 0)) || echo "Run cmake --build build --target update_translations and write the English for each new text."
exit $status

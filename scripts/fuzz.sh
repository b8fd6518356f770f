#!/usr/bin/env bash
# Runs every fuzz target of a QUAXEL_FUZZ build (fuzz/fuzz_<name>.cpp) for a bounded
# time, each on a fresh copy of its seed corpus, so that what the fuzzer adds stays out
# of the repository, together with the crash files kept in fuzz/regressions/<name>.
# A crash fails the run; its file is left in <build>/fuzz-crashes/<name>/ and, once the
# fault is mended, belongs into fuzz/regressions/<name>/ (the ordinary build replays it).
# Usage: fuzz.sh <build folder> [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "$1")
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
summary=()
for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    name=${name#fuzz_}
    program=$build/fuzz/fuzz_$name
    corpus=$work/corpus-$name
    crashes=$build/fuzz-crashes/$name
    log=$build/fuzz-crashes/$name.log
    rm -rf "$crashes"
    mkdir -p "$corpus" "$crashes"
    cp fuzz/corpus/"$name"/* "$corpus"/
    folders=("$corpus")
    [[ -d fuzz/regressions/$name ]] && folders+=("$PWD/fuzz/regressions/$name")

    echo "Fuzzing $name for ${seconds} s"
    result=0
    "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "${folders[@]}" >"$log" 2>&1 || result=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    found=$(find "$crashes" -type f | sort)
    if [[ $result -ne 0 || -n "$found" ]]; then
        status=1
        tail -n 40 "$log" >&2
        summary+=("$name: ${runs:-?} executions, FAILED (exit $result); crash file: ${found:-none written}; log: $log")
    else
        summary+=("$name: $runs executions, no crash")
    fi
done

printf '%s\n' "${summary[@]}" | tee "$build/fuzz-summary.txt"
if [[ $status -ne 0 ]]; then
    echo "Replay a crash file with its fuzz program; once the fault is mended, keep it in fuzz/regressions/<name>/." >&2
fi
exit $status

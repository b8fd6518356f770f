#!/usr/bin/env bash
# Installs what is missing, builds Quaxel and runs the whole test suite twice: once
# in a normal build, once with AddressSanitizer and UndefinedBehaviorSanitizer; then
# fuzzes every reader of outside bytes for a bounded time (QUAXEL_FUZZ_SECONDS per
# target, 60 unless set).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

jobs=$(nproc)
status=0
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    # Widget tests need no display; the end-to-end tests start their own X server.
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY ctest --output-on-failure -j "$jobs") || status=1
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DQUAXEL_SANITIZE=ON -DQUAXEL_BUILD_BENCH=OFF

# libFuzzer with both sanitizers needs clang; only the fuzz targets are built.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUAXEL_FUZZ=ON \
    -DQUAXEL_BUILD_TESTS=OFF -DQUAXEL_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target quaxel_fuzz
bash scripts/fuzz.sh build-fuzz "${QUAXEL_FUZZ_SECONDS:-60}" || status=1

if [[ $status -eq 0 ]]; then echo "All test runs passed."; else echo "Some tests failed." >&2; fi
exit $status

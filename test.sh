#!/usr/bin/env bash
# Builds Vorrix, with compiler warnings as errors, and runs every test: all tests in build/, then
# the unit tests, a short run of the whole program and a short fuzz run built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/. Tests run in parallel, one
# a processor; each test that opens a window starts an X server (Xvfb) of its own
# (tests/support/own_x_server.sh), so none of them reaches the display this is run from.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

jobs=$(nproc)
unset DISPLAY WAYLAND_DISPLAY

cmake --preset default # the build run.sh uses
# A compiler warning is an error here (run.sh lets one pass): objects that warned in an earlier
# build are compiled again, and every compile that warns now fails.
find build -name '*.warned' -print0 | while IFS= read -r -d '' note; do
    rm -f "${note%.warned}" "$note"
done
VORRIX_WARNINGS_AS_ERRORS=1 cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --timeout 300 -j"$jobs"

# Sanitizers; clang also gives the fuzzing engine.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVORRIX_WERROR=ON \
    -DVORRIX_SANITIZE=ON -DVORRIX_FUZZ=ON -DVORRIX_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure --timeout 600 -j"$jobs" -L 'unit|fuzz|leakcheck'

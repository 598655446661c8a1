#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: a normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak detection on). Fails on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)

echo "== normal build"
"$top/scripts/build.sh" build
(cd "$top/build" && ctest --output-on-failure -j "$jobs" -LE soak)

echo "== sanitizer build"
"$top/scripts/build.sh" build-asan -DQOR_SANITIZE=ON -DQOR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$top/build-asan" && ctest --output-on-failure -j "$jobs" -LE soak

#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice (the window tests under Xvfb): a normal
# build, then a build with AddressSanitizer and UndefinedBehaviorSanitizer (leak detection on).
# In between, installs the library to a temporary prefix and builds and checks the examples
# against it three ways, and runs the console kiosk in a virtual machine (scripts/vm-test.sh).
# Fails on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)

# Runs CTest in a build tree in two parts and keeps each part's summary line for the end of the
# output: every test but the window tests without a display server, as a terminal without one
# runs; then the window tests under a virtual one (Xvfb, a free display number each time), where
# QOR_REQUIRE_DISPLAY makes a window test that cannot reach it fail instead of being skipped.
summaries=()
window_tests='^(SdlWindow|SdlStart)\.'
# run_part DIR COMMAND...: runs the command in the build tree DIR, keeping its summary line.
run_part() {
  local dir=$1 log status
  shift
  log=$(mktemp)
  set +e
  (cd "$top/$dir" && "$@") 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  summaries+=("$dir: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
  rm -f "$log"
  return "$status"
}
run_tests() {
  local status=0
  local ctest=(ctest --output-on-failure -j "$jobs" -LE soak)
  run_part "$1" env -u DISPLAY -u WAYLAND_DISPLAY "${ctest[@]}" -E "$window_tests" || status=$?
  # One at a time: the server's one pointer is shared by every window on it.
  run_part "$1" env QOR_REQUIRE_DISPLAY=1 xvfb-run -a "${ctest[@]}" -j 1 -R "$window_tests" ||
    status=$?
  return "$status"
}

echo "== normal build"
everything=(-DQOR_BUILD_TESTS=ON -DQOR_BUILD_DEMO=ON -DQOR_BUILD_EXAMPLES=ON)
"$top/scripts/build.sh" build "${everything[@]}" -DQOR_BUILD_BENCH=ON
run_tests build

echo "== install, and the examples built against it from outside the tree"
"$top/scripts/check_install.sh" build

echo "== the console kiosk in a virtual machine"
vm_log=$(mktemp)
set +e
"$top/scripts/vm-test.sh" build 2>&1 | tee "$vm_log"
vm_status=${PIPESTATUS[0]}
set -e
summaries+=("virtual machine: $(grep -E '^[0-9]+ passed, [0-9]+ failed' "$vm_log" | tail -n 1)")
rm -f "$vm_log"
((vm_status == 0))

echo "== sanitizer build"
"$top/scripts/build.sh" build-asan "${everything[@]}" -DQOR_SANITIZE=ON -DQOR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_tests build-asan

# The output ends with the summary lines: the normal build's two parts, the virtual machine's,
# then the sanitizer build's two parts.
echo "== summary"
printf '%s\n' "${summaries[@]}"

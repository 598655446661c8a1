#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: a normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak detection on). In between, installs the
# library to a temporary prefix and builds and checks the examples against it three ways, and
# runs the console kiosk in a virtual machine (scripts/vm-test.sh). Fails on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)

# Runs CTest in a build tree and keeps its summary line for the end of the output.
summaries=()
run_tests() {
  local log status
  log=$(mktemp)
  set +e
  (cd "$top/$1" && ctest --output-on-failure -j "$jobs" -LE soak) 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  summaries+=("$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
  rm -f "$log"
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

# The output ends with the summary lines: the normal build's, the virtual machine's, then the
# sanitizer build's.
echo "== summary"
printf '%s\n' "${summaries[@]}"

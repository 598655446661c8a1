#!/usr/bin/env bash
# vm-test.sh [BUILD_DIR] [--only NAME...]: the console kiosk tested in a QEMU virtual machine
# (TCG, no KVM needed, no display server): Debian's kernel (downloaded once into BUILD_DIR/vm),
# a small initramfs with BUILD_DIR's qordemo, and each scenario's screens compared with the
# headless program's pictures. Prints `N passed, N failed`; fails when a check failed or the
# whole run outlasts QOR_VM_TIME_LIMIT seconds (default 900).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
[[ $# -gt 0 ]] && shift
[[ $build = /* ]] || build=$top/$build
if [[ ! -x $build/qordemo ]]; then
  echo "vm-test: no $build/qordemo; build it first (scripts/build.sh)" >&2
  exit 2
fi
limit=${QOR_VM_TIME_LIMIT:-900}
set +e
timeout --kill-after=20 "$limit" python3 "$top/scripts/vm/vm_test.py" "$build" "$@"
status=$?
set -e
if ((status == 124 || status == 137)); then
  echo "vm-test: the virtual machine tests did not finish within $limit s (QOR_VM_TIME_LIMIT)"
  echo "0 passed, 1 failed"
fi
exit "$status"

#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with. Safe to run again.
# `setup.sh demo` installs only what building and running the demonstration needs.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libfreetype-dev
  fonts-dejavu-core libdrm-dev libinput-dev libudev-dev)
if [[ ${1:-} != demo ]]; then
  # xauth: xvfb-run needs it, and xvfb only recommends it.
  packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool valgrind)
  # The console test in a virtual machine (scripts/vm-test.sh).
  packages+=(qemu-system-x86 busybox-static cpio python3)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

#!/usr/bin/env bash
# build.sh DIR [cmake options...] [-- targets...]: configure DIR with the options (quick when it
# is configured already) and build the targets, or everything.
set -euo pipefail
dir=$1; shift
top=$(cd "$(dirname "$0")/.." && pwd)
options=() targets=()
while (($#)); do
  if [[ $1 == -- ]]; then shift; targets=("$@"); break; fi
  options+=("$1"); shift
done
cmake -S "$top" -B "$top/$dir" -G Ninja "${options[@]}" >/dev/null
if ((${#targets[@]})); then
  cmake --build "$top/$dir" -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$top/$dir" -j "$(nproc)"
fi

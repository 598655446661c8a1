#!/usr/bin/env bash
# Sets up, builds and runs the demonstration; any arguments go to qordemo. Only the library, the
# fonts and qordemo are built; the program finds its fonts from any working directory, so
# relative paths in its switches are taken from where this was started.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" demo
# A fresh build tree leaves the tests, benchmarks and examples out (they need more packages); a
# tree the test command configured keeps them and builds only qordemo here.
options=(-DQOR_BUILD_DEMO=ON)
[[ -f $top/build/CMakeCache.txt ]] ||
  options+=(-DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF -DQOR_BUILD_EXAMPLES=OFF)
"$top/scripts/build.sh" build "${options[@]}" -- qordemo
exec "$top/build/qordemo" "$@"

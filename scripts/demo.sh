#!/usr/bin/env bash
# Sets up, builds and runs the demonstration; any arguments go to qordemo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" build
cd "$top/build"
exec ./qordemo "$@"

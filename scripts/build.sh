#!/usr/bin/env bash
# Configures and builds into the folder given as the first argument; further arguments
# go to CMake. Used by run.sh and test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
jobs=${QUORVATEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$root" -B "$build" -G Ninja "$@"
cmake --build "$build" -j "$jobs"

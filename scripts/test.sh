#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Line tables only (-g1): sanitizer reports keep file and line, the build stays lighter.
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUORVATEL_SANITIZE=ON
export QT_QPA_PLATFORM=offscreen
# Qt's own allocations make leak reports noisy; addresses and undefined behaviour still fail.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$root/build/test"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600

#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
# Any arguments are handed to the application (for example a .gant file to open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQUORVATEL_TESTS=OFF -DQUORVATEL_BENCH=OFF
exec "$root/build/release/app/quorvatel" "$@"

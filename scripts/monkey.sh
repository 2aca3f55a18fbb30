#!/usr/bin/env bash
# Plays the random-action test with a new seed each time, for hours, under the sanitizers of
# the test build, and prints the seed of every failing run (its log is kept beside it).
#
#   scripts/monkey.sh [hours] [steps per run]      defaults: 2 hours, 2000 steps
#
# MONKEY_BUILD names the test build (default build/test), MONKEY_BINARY the test program
# (default: the one of that build; a copy lets the build go on meanwhile), MONKEY_LOGS the
# folder of the logs of failing runs (default build/monkey). A failing seed replays, from the
# clock its log names, with
#   QUORVATEL_MONKEY_SEED=<seed> QUORVATEL_MONKEY_STEPS=<steps> QUORVATEL_MONKEY_CLOCK=<clock> \
#       <build>/tests/app/test_app \
#       --gtest_filter=RandomActions.ModelHoldsTogetherThroughRandomUserActions
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-2}
steps=${2:-2000}
build=${MONKEY_BUILD:-$root/build/test}
logs=${MONKEY_LOGS:-$root/build/monkey}
binary=${MONKEY_BINARY:-$build/tests/app/test_app}
if [[ ! -x $binary ]]; then
    echo "no test build at $build: run scripts/test.sh (or build.sh with QUORVATEL_SANITIZE=ON) first" >&2
    exit 2
fi
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
export QUORVATEL_TEST_DATA=$root/tests
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# Aborting (not exiting) on undefined behaviour lets the run print its steps before it ends.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
end=$(( $(date +%s) + $(awk "BEGIN { printf \"%d\", $hours * 3600 }") ))
runs=0
failed=0
while (( $(date +%s) < end )); do
    seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
    log=$logs/seed-$seed.log
    if QUORVATEL_MONKEY_SEED=$seed QUORVATEL_MONKEY_STEPS=$steps \
        "$binary" --gtest_filter=RandomActions.ModelHoldsTogetherThroughRandomUserActions >"$log" 2>&1; then
        rm -f "$log"
    else
        failed=$((failed + 1))
        echo "FAILED seed $seed ($steps steps): $log"
    fi
    runs=$((runs + 1))
done
echo "$runs runs of $steps steps, $failed failed"
(( failed == 0 ))

#!/usr/bin/env bash
# Installs what is missing, builds everything once (optimised, with AddressSanitizer and
# UndefinedBehaviorSanitizer: the game, the tools, the tests, the fuzz replays and the
# benchmarks) and runs every test: the unit tests in shards, the scripts' tests, the headless
# play of all seven scenarios and each benchmark once as a smoke test. Ends with the time of
# each phase and the number of test cases run.
#
#   scripts/test.sh [ctest arguments...]     e.g. scripts/test.sh -R consoleox
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# Paths below the checkout are hashed relative to it, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)
build=build/test

times=()
phase() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "=== $name"
  "$@" || status=$?
  times+=("$(printf '%-12s %5d s' "$name" $((SECONDS - started)))")
  return "$status"
}
report() {
  local status=$?
  echo "=== phase times"
  printf '%s\n' "${times[@]}"
  [ -f scripts/test-cases.sh ] && bash scripts/test-cases.sh "$build/test-reports" || true
  [ -f scripts/test-times.sh ] && echo "test time by kind (side by side in the tests phase):" &&
    bash scripts/test-times.sh "$build" || true
  exit "$status"
}
trap report EXIT

phase install bash scripts/install-deps.sh
phase configure cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_SANITIZE=ON \
  -DOMBRIX_TESTS=ON -DOMBRIX_BENCH=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
phase build cmake --build "$build" -j "$jobs"

export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each shard writes the GoogleTest report of its cases here; old reports would count twice.
rm -rf "$build/test-reports"
phase tests ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"

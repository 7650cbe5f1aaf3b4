#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test;
# then builds the benchmarks in an optimised configuration (they are not run here).
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths below the checkout are hashed relative to it, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOMBRIX_SANITIZE=ON -DOMBRIX_TESTS=ON
cmake --build build/test -j "$jobs"
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"
# The whole game played headless: a new user through all seven scenarios to their end screens.
bash tests/app/play_headless_check.sh build/test/game
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRIX_TESTS=OFF -DOMBRIX_BENCH=ON
cmake --build build/bench -j "$jobs"

#!/usr/bin/env bash
# Installs what is missing, builds the game (optimised) and starts it on its bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths below the checkout are hashed relative to it, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/install-deps.sh
# A unity build: the first build of a fresh clone takes a fraction of the time.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_TESTS=OFF -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
cmake --build build/release --target game_folder
exec build/release/game/ombrix "$@"

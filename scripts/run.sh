#!/usr/bin/env bash
# Installs what is missing, builds the game (optimised) and starts it on its bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths below the checkout are hashed relative to it, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_TESTS=OFF
cmake --build build/release --target game_folder
exec build/release/game/ombrix "$@"

#!/usr/bin/env bash
# Makes the game folder's data and compiled script headers twice, each time in a fresh build
# folder, and compares the two byte for byte: the same recipes and tools give the same files.
#     bash scripts/check-data-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")}
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT
for run in one two; do
    cmake -S . -B "$work/$run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRIX_TESTS=OFF >/dev/null
    cmake --build "$work/$run" --target game_data game_headers -j "${OMBRIX_JOBS:-3}" >/dev/null
done
if diff -r "$work/one/game" "$work/two/game"; then
    echo "identical: $(find "$work/one/game" -type f | wc -l) files"
else
    echo "the two builds' data differ" >&2
    exit 1
fi

#!/usr/bin/env bash
# Builds one fuzz harness with clang and libFuzzer and runs it for a while:
#     bash scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
# NAME names fuzz/NAME_fuzz.cpp. The corpus grows in build/fuzz/corpus/NAME, started from
# fuzz/seeds/NAME and fuzz/regressions/NAME; a crash, hang, leak or out-of-memory input is
# written to build/fuzz/findings/NAME/ (copy it to fuzz/regressions/NAME/ once it is fixed).
# One core per run; start at most a few at a time on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bash scripts/fuzz.sh NAME SECONDS [libFuzzer options...]"
name=${1:?$usage}
seconds=${2:?$usage}
shift 2
if [ ! -f "fuzz/${name}_fuzz.cpp" ]; then
    echo "no harness fuzz/${name}_fuzz.cpp; there are:" $(ls fuzz/*_fuzz.cpp | sed 's|fuzz/||; s|_fuzz.cpp||') >&2
    exit 2
fi
if ! command -v clang++ >/dev/null; then
    echo "clang++ is needed for libFuzzer (bash scripts/install-deps.sh installs it)" >&2
    exit 2
fi
root=$PWD
build=$root/build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DOMBRIX_FUZZ=ON -DOMBRIX_TESTS=OFF >/dev/null
cmake --build "$build" --target "${name}_fuzz" -j "${OMBRIX_FUZZ_JOBS:-3}"

corpus=$build/corpus/$name
findings=$build/findings/$name
mkdir -p "$corpus" "$findings"
inputs=("$corpus")
for extra in "$root/fuzz/seeds/$name" "$root/fuzz/regressions/$name"; do
    [ -d "$extra" ] && inputs+=("$extra")
done
# The game's own Qel sources seed the Qel harnesses too.
case $name in
    qel_*) for extra in "$root"/data/qel/*/; do inputs+=("$extra"); done ;;
esac
# The harness may write only below its scratch folder and these (where libFuzzer keeps its files);
# the scratch folders of runs that end in a finding stay in build/fuzz/tmp.
export OMBRIX_FUZZ_WRITABLE="$build"
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$findings"
exec "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$@" "${inputs[@]}"

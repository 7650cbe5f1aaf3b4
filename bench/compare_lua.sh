#!/usr/bin/env bash
# Times the script machine's hand-assembled twins against Lua 5.4 on the reference programs,
# side by side: each pair runs the twin and lua5.4 one after the other (alternating which goes
# first), and the table shows the medians of the times and of the ratio machine / Lua per pair.
#   bench/compare_lua.sh [pairs] [programs...]
# Programs: loop fib calls arrays strings (the default), and loop_frames fib_frames, which
# have the shape of compiled code (a frame object per call, every variable a frame field).
# TWINS names the twin executable (default: the optimised bench build's), LUA_DIR the folder of
# the Lua programs (default: /work/shared/perf/lua or $OMBRIX_PERF_DIR/lua).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
twins="${TWINS:-$here/build/bench/bench/bench_vm_twins}"
lua_dir="${LUA_DIR:-${OMBRIX_PERF_DIR:-/work/shared/perf}/lua}"
pairs="${1:-7}"
shift || true
programs=("$@")
((${#programs[@]})) || programs=(loop fib calls arrays strings)

[ -x "$twins" ] || { echo "no twin executable at $twins (build with -DOMBRIX_BENCH=ON)" >&2; exit 1; }
command -v lua5.4 >/dev/null || { echo "lua5.4 is not installed (scripts/install-deps.sh)" >&2; exit 1; }

# Wall seconds of one run; its output goes to the named file.
timed() {
    local out="$1"; shift
    local start end
    start=$(date +%s%N)
    "$@" >"$out"
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", (e - s) / 1e9 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf "%-12s %12s %10s %10s %8s %10s\n" program result machine_s lua_s ratio peak_kB
for p in "${programs[@]}"; do
    script="$lua_dir/${p%_frames}.lua" # a "_frames" twin does the work of the plain program
    [ -f "$script" ] || { echo "no Lua program $script" >&2; exit 1; }
    : >"$tmp/m"; : >"$tmp/l"; : >"$tmp/r"
    for ((i = 0; i < pairs; i++)); do
        if ((i % 2 == 0)); then
            m=$(timed "$tmp/mout" "$twins" "$p"); l=$(timed "$tmp/lout" lua5.4 "$script")
        else
            l=$(timed "$tmp/lout" lua5.4 "$script"); m=$(timed "$tmp/mout" "$twins" "$p")
        fi
        if ! cmp -s "$tmp/mout" "$tmp/lout"; then
            echo "$p: the twin printed $(cat "$tmp/mout"), Lua $(cat "$tmp/lout")" >&2
            exit 1
        fi
        echo "$m" >>"$tmp/m"; echo "$l" >>"$tmp/l"
        awk -v m="$m" -v l="$l" 'BEGIN { printf "%.6f\n", m / l }' >>"$tmp/r"
    done
    peak=$(/usr/bin/time -f "%M" "$twins" "$p" 2>&1 >/dev/null | tail -1)
    printf "%-12s %12s %10.3f %10.3f %8.2f %10s\n" "$p" "$(cat "$tmp/mout")" "$(median <"$tmp/m")" \
        "$(median <"$tmp/l")" "$(median <"$tmp/r")" "$peak"
done

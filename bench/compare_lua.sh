#!/usr/bin/env bash
# Times the script machine's hand-assembled and compiled twins against Lua 5.4 on the reference programs,
# side by side: each pair runs the twin and lua5.4 one after the other (alternating which goes
# first), and the table shows the medians of the times and of the ratio machine / Lua per pair.
#   bench/compare_lua.sh [pairs] [programs...]
# Programs: loop fib calls arrays strings (the default), and loop_frames fib_frames, which
# have the shape of compiled code (a frame object per call, every variable a frame field);
# loop_compiled ... strings_compiled run the same programs written in Qel (bench/qel/) and
# compiled by qelc, and "compiled" stands for all five of them.
# TWINS and COMPILED name the twin executables (default: the optimised bench build's
# bench_vm_twins and bench_vm_compiled), LUA_DIR the folder of the Lua programs (default:
# /work/shared/perf/lua or $OMBRIX_PERF_DIR/lua).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
twins="${TWINS:-$here/build/bench/bench/bench_vm_twins}"
compiled="${COMPILED:-$here/build/bench/bench/bench_vm_compiled}"
lua_dir="${LUA_DIR:-${OMBRIX_PERF_DIR:-/work/shared/perf}/lua}"
pairs="${1:-7}"
shift || true
programs=()
for p in "$@"; do
    if [ "$p" = compiled ]; then
        programs+=(loop_compiled fib_compiled calls_compiled arrays_compiled strings_compiled)
    else
        programs+=("$p")
    fi
done
((${#programs[@]})) || programs=(loop fib calls arrays strings)

# Sets exe and arg: the executable and its program argument for one program name.
runner() {
    case "$1" in
    *_compiled) exe="$compiled"; arg="${1%_compiled}" ;;
    *) exe="$twins"; arg="$1" ;;
    esac
}
for p in "${programs[@]}"; do
    runner "$p"
    [ -x "$exe" ] || { echo "no twin executable at $exe (build with -DOMBRIX_BENCH=ON)" >&2; exit 1; }
done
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
    base="${p%_frames}"
    base="${base%_compiled}" # "_frames" and "_compiled" twins do the work of the plain program
    script="$lua_dir/$base.lua"
    runner "$p"
    [ -f "$script" ] || { echo "no Lua program $script" >&2; exit 1; }
    : >"$tmp/m"; : >"$tmp/l"; : >"$tmp/r"
    for ((i = 0; i < pairs; i++)); do
        if ((i % 2 == 0)); then
            m=$(timed "$tmp/mout" "$exe" "$arg"); l=$(timed "$tmp/lout" lua5.4 "$script")
        else
            l=$(timed "$tmp/lout" lua5.4 "$script"); m=$(timed "$tmp/mout" "$exe" "$arg")
        fi
        if ! cmp -s "$tmp/mout" "$tmp/lout"; then
            echo "$p: the twin printed $(cat "$tmp/mout"), Lua $(cat "$tmp/lout")" >&2
            exit 1
        fi
        echo "$m" >>"$tmp/m"; echo "$l" >>"$tmp/l"
        awk -v m="$m" -v l="$l" 'BEGIN { printf "%.6f\n", m / l }' >>"$tmp/r"
    done
    peak=$(/usr/bin/time -f "%M" "$exe" "$arg" 2>&1 >/dev/null | tail -1)
    printf "%-12s %12s %10.3f %10.3f %8.2f %10s\n" "$p" "$(cat "$tmp/mout")" "$(median <"$tmp/m")" \
        "$(median <"$tmp/l")" "$(median <"$tmp/r")" "$peak"
done

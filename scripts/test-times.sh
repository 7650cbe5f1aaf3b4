#!/usr/bin/env bash
# Sums the time that each kind of test took in the last ctest run of a build tree: the unit
# test shards, the headless play, the real-window play, the other game scripts, the fuzz
# replays and the benchmark smoke runs. The kinds run side by side, so the sums overlap
# the tests phase's wall time rather than add up to it.
#
#   scripts/test-times.sh BUILD_FOLDER
set -uo pipefail
log=${1:?usage: test-times.sh BUILD_FOLDER}/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "test times: no ctest log in $log"; exit 0; }
awk '
  / time elapsed: / {
    name = $1; gsub(/"/, "", name)
    split($NF, t, ":"); seconds = t[1] * 3600 + t[2] * 60 + t[3]
    kind = "game scripts"
    if (name ~ /^test_/) kind = "unit tests"
    else if (name == "ombrix_headless_play") kind = "headless play"
    else if (name == "ombrix_real_window_play") kind = "real window"
    else if (name ~ /^fuzz_replay_/) kind = "fuzz replays"
    else if (name ~ /^bench_smoke_/) kind = "benchmarks"
    sum[kind] += seconds; count[kind]++
  }
  END { for (k in sum) printf "  %-14s %5d s in %d test(s)\n", k, sum[k], count[k] }
' "$log" | sort

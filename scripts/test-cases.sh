#!/usr/bin/env bash
# Counts the GoogleTest cases that the test shards ran, from the XML reports they wrote, and
# names every case that failed or was skipped.
#
#   scripts/test-cases.sh REPORT_FOLDER [--list]     --list also names every case run
set -uo pipefail
reports=${1:?usage: test-cases.sh REPORT_FOLDER [--list]}
shopt -s nullglob
files=("$reports"/*.xml)
if ((${#files[@]} == 0)); then
  echo "test cases: no reports in $reports"
  exit 0
fi
# One line a case: "<suite>.<name> <outcome>", outcome run, failed or skipped.
cases=$(awk '
  /<testsuite / { match($0, /name="[^"]*"/); suite = substr($0, RSTART + 6, RLENGTH - 7) }
  /<testcase / {
    match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
    outcome = "run"
    if ($0 ~ /result="skipped"/) outcome = "skipped"
    current = suite "." name
    print current, outcome
  }
  /<failure / { print current, "failed" }
' "${files[@]}" | sort -u)
total=$(awk '$2 != "failed"' <<<"$cases" | wc -l)
failed=$(awk '$2 == "failed" { print $1 }' <<<"$cases")
skipped=$(awk '$2 == "skipped" { print $1 }' <<<"$cases")
echo "test cases: $total GoogleTest cases in ${#files[@]} shard reports," \
  "$(grep -c . <<<"$failed") failed, $(grep -c . <<<"$skipped") skipped"
[ -n "$failed" ] && sed 's/^/  FAILED  /' <<<"$failed"
[ -n "$skipped" ] && sed 's/^/  SKIPPED /' <<<"$skipped"
[ "${2:-}" = "--list" ] && awk '$2 == "run" { print "  " $1 }' <<<"$cases"
exit 0

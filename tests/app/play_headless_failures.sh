#!/usr/bin/env bash
# scripts/play-headless.sh on a stand-in game, without a build: a game that exits 0 without
# playing its scenarios fails and the scenarios are named; the failure shows the log's error
# lines, each once, before the end of the log, which warnings fill, so that a cause logged
# early (a missing opponent) is shown.
#
#   tests/app/play_headless_failures.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Only the first scenario reaches its result, the second never starts: its opponent is
# missing, logged as an error before eighty warnings.
fake="$work/fake-game"
mkdir -p "$fake"
cat > "$fake/ombrix" <<'FAKE'
#!/usr/bin/env bash
printf '%s\n' "LoadScenario: Scenarios/t_GetStarted.vmf" "Start scenario: 1234" "results: won" \
  "LoadScenario: Scenarios/t_OXBasics.vmf" > play.txt
{
  printf '%s\n' "Ombrix Version 1.0.0" "=====================" "GL vendor: stand-in" "=====================" \
    "Info: World::Free: "
  echo "Can't open VMF file for AI vehicle RaceBot.vmf"
  echo "Can't open VMF file for AI vehicle RaceBot.vmf"
  for i in $(seq 1 80); do echo "Warn: Event: MouseMove $i was not handled"; done
} > ombrix.log
FAKE
chmod +x "$fake/ombrix"
out=$(PLAY_TIMEOUT=60 bash "$root/scripts/play-headless.sh" "$fake" "$root/tests/data/play.cfg" 2>&1)
code=$?
[ "$code" -ne 0 ] || fail "play-headless.sh exited 0 on a game that played one scenario"
grep -q "Scenarios/t_OXBasics.vmf did not start" <<<"$out" || fail "play-headless.sh did not name t_OXBasics: $out"
grep -q "Scenarios/s_DemoBattle.vmf did not load" <<<"$out" || fail "play-headless.sh did not name s_DemoBattle: $out"
grep -q "t_GetStarted.vmf did not" <<<"$out" && fail "play-headless.sh blamed the scenario that played: $out"

errors=$(sed -n '/^--- the errors in ombrix.log/,/^--- the end of ombrix.log/p' <<<"$out")
[ "$(grep -c "Can't open VMF file for AI vehicle RaceBot.vmf" <<<"$errors")" -eq 1 ] ||
  fail "the error lines do not show the missing opponent once: $out"
grep -q -E "^(Warn|Info): |GL vendor|Ombrix Version" <<<"$errors" &&
  fail "warnings, info or start-up lines among the error lines: $errors"
grep -q "^Warn: Event: MouseMove 80 was not handled" <<<"$out" || fail "the end of the log is not shown: $out"

[ "$failed" -eq 0 ] && echo "play-headless.sh reports a failed run with its cause"
exit "$failed"

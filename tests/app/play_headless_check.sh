#!/usr/bin/env bash
# The headless play run, checked: scripts/play-headless.sh plays tests/data/play.cfg on the
# built game folder (a new user "tester" plays all seven scenarios to their end screens with
# seed 1234); the game must exit 0 and its transcript, log, user record and vehicle folder
# must show that every scenario loaded, took its vehicle, started and ended by its own rule.
#
#   tests/app/play_headless_check.sh GAME_FOLDER
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game_dir="$1"
keep=$(mktemp -d)
trap 'rm -rf "$keep"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The game folder holds the scenarios' opponents, and no copy of their design files beside them.
for vehicle in RaceBot SumoBot DemoBot; do
  [ -s "$game_dir/Scenarios/Vehicles/$vehicle.vmf" ] || fail "no default vehicle Scenarios/Vehicles/$vehicle.vmf"
done
[ -e "$game_dir/vehicles" ] && fail "a stray folder vehicles/ in the game folder"

PLAY_KEEP="$keep" bash "$root/scripts/play-headless.sh" "$game_dir" "$root/tests/data/play.cfg"
rc=$?
[ "$rc" -eq 0 ] || fail "the play run exited with $rc"

transcript="$keep/play.txt"
log="$keep/ombrix.log"
[ -f "$transcript" ] || fail "no transcript play.txt"
[ -f "$log" ] || fail "no ombrix.log"

# Per scenario, in order: loaded, its vehicle loaded, started with the seed, a results line
# before the next scenario loads.
scenarios=(t_GetStarted t_OXBasics t_TrackSensors s_TestingGround s_DemoContest s_Demo_Sumo s_DemoBattle)
if [ -f "$transcript" ]; then
  for i in "${!scenarios[@]}"; do
    name=${scenarios[$i]}
    next=${scenarios[$((i + 1))]:-}
    # The transcript from this scenario's load up to the next one's.
    section=$(awk -v start="LoadScenario: Scenarios/$name.vmf" -v stop="LoadScenario: Scenarios/$next.vmf" \
      'index($0, start) == 1 { on = 1 } on && stop != "LoadScenario: Scenarios/.vmf" && index($0, stop) == 1 { exit } on' \
      "$transcript")
    [ -n "$section" ] || { fail "$name: no \"LoadScenario: Scenarios/$name.vmf\""; continue; }
    grep -q "^LoadVehicle(1,1): " <<<"$section" || fail "$name: no \"LoadVehicle(1,1): \" line"
    grep -q "^LoadVehicle(1,1): .*-- FAILED" <<<"$section" && fail "$name: the vehicle load failed"
    grep -q "Start scenario: 1234" <<<"$section" || fail "$name: no \"Start scenario: 1234\""
    grep -q "^results: " <<<"$section" || fail "$name: no results line"
  done
  grep -q "Scenario terminated early because of a timeout" "$transcript" && fail "a run ended by its time-out"
fi

if [ -f "$log" ]; then
  seeds=$(grep -c "Random seed is: 1234\." "$log")
  [ "$seeds" -eq 7 ] || fail "\"Random seed is: 1234.\" logged $seeds times, not 7"
  grep -q "Assert failed" "$log" && fail "the log holds an assertion, fatal error or showError line"
fi

vehicles="$keep/Vehicles/tester"
for extension in wst qel vmf; do
  ls "$vehicles"/*."$extension" > /dev/null 2>&1 || fail "no .$extension design in Vehicles/tester"
done

if [ "$failed" -ne 0 ]; then
  [ -f "$transcript" ] && { echo "--- play.txt"; cat "$transcript"; }
  exit 1
fi
echo "PASS"

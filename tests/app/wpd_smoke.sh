#!/usr/bin/env bash
# The console end to end under SDL's offscreen driver at 640 x 480, in a fresh settings
# folder: tests/data/wpd.cfg logs in as "tester", loads the testing ground scenario and a
# WheelM into slot 1 of team 1, takes a screenshot and quits. The game exits 0, its console
# log shows both loads without "-- FAILED", the game log holds no missing-component,
# missing-asset or error report, the user's record exists and the screenshot is not of one
# colour. Skipped (77) while the game lacks the scenario or the console commands it needs.
set -uo pipefail
game_dir="$1"
script="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export OMBRIX_SETTINGS_DIR="$work/settings" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; [ -f "$work/game/ombrix.log" ] && grep -v 'GL extensions' "$work/game/ombrix.log"; exit 1; }

[ -f "$game_dir/Scenarios/s_TestingGround.vmf" ] || { echo "SKIP: no Scenarios/s_TestingGround.vmf"; exit 77; }
# The replies of "login" and "loadvehicle" are in the program once those commands are.
for reply in "Logged in as user " "LoadVehicle("; do
  grep -a -q -F "$reply" "$game_dir/ombrix" || { echo "SKIP: the game has no command replying \"$reply\""; exit 77; }
done
mkdir -p "$work/settings"
cp -r "$game_dir" "$work/game" || fail "copying the game folder"
mkdir -p "$work/game/tests/data"
cp "$script" "$work/game/tests/data/wpd.cfg"
printf 'daruzeviv/world/errorLevel=ewX\ndaruzeviv/world/resolution=640x480\n' > "$work/settings/user"

(cd "$work/game" && timeout 180 ./ombrix /EXEC tests/data/wpd.cfg) || fail "game exit code $?"
console="$work/game/wpd.txt"
[ -f "$console" ] || fail "no console log wpd.txt"
grep -q -F "LoadScenario: Scenarios/s_TestingGround.vmf" "$console" || fail "scenario not loaded: $(cat "$console")"
grep -q -F "LoadVehicle(1,1): Vehicles/WheelM.vmf" "$console" || fail "vehicle not loaded: $(cat "$console")"
if grep -q -F -- "-- FAILED" "$console"; then fail "a load failed: $(cat "$console")"; fi
for bad in "crucialComponentPtrWithName" "MISSING ASSET" "Assert failed"; do
  if grep -q -F "$bad" "$work/game/ombrix.log"; then fail "error line: $bad"; fi
done
[ -f "$work/game/Users/tester.usr" ] || fail "no Users/tester.usr"
shot="$work/game/screenshot00.tga"
[ -f "$shot" ] || fail "no screenshot"
colours=$(od -An -tu1 -v -j18 "$shot" | tr -s ' ' '\n' | sort -u | wc -l)
[ "$colours" -gt 8 ] || fail "the screenshot is of one colour"
echo "PASS"

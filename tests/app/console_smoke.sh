#!/usr/bin/env bash
# Runs the game for real under SDL's offscreen driver with a copy of the game folder that
# holds a fixture layout compiled by qelc: the console loads it, opens (its model's "open"
# animation, then the fade), the queued "quit" runs once commands resume, the game exits 0
# and the log holds none of the console's or frame's error lines.
set -uo pipefail
game_dir="$1"
qelc="$2"
fixture="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export OMBRIX_SETTINGS_DIR="$work/settings" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=0
mkdir -p "$work/settings"
keep_log() { [ -n "${KEEP_LOG:-}" ] && cp "$work/game/ombrix.log" "$KEEP_LOG"; }
fail() { echo "FAIL: $*"; [ -f "$work/game/ombrix.log" ] && grep -v 'GL extensions' "$work/game/ombrix.log"; exit 1; }

cp -r "$game_dir" "$work/game" || fail "copying the game folder"
mkdir -p "$work/game/layouts"
cp "$fixture" "$work/game/layouts/FixtureLayout.qel"
(cd "$work/game" && "$qelc" -C . layouts/FixtureLayout.qel) > "$work/qelc.out" 2>&1 || { cat "$work/qelc.out"; fail "qelc"; }
[ -f "$work/game/layouts/FixtureLayout.vmf" ] || fail "no class file"

printf 'daruzeviv/world/errorLevel=ewX\n' > "$work/settings/user"
timeout 120 "$work/game/ombrix" /EXEC text/quit.cfg || fail "game exit code $?"
log="$work/game/ombrix.log"
opened=$(grep -n -m1 "playAnimation('open')" "$log" | cut -d: -f1)
quit=$(grep -n -m1 "Console command 'quit" "$log" | cut -d: -f1)
[ -n "$opened" ] || fail "the console's open animation never played"
[ -n "$quit" ] && [ "$quit" -gt "$opened" ] || fail "quit did not run after the console opened"
for bad in "loadFromBSLQel" "Couldn't load layout" "taken as finished" "NULL FrameDrawer" "printGLErrors" \
           "foundLayout" "crucialComponentPtrWithName"; do
  if grep -q -F "$bad" "$log"; then fail "error line: $bad"; fi
done
keep_log
echo "PASS"

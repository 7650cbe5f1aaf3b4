#!/usr/bin/env bash
# Runs the game for real under SDL's offscreen driver at 640 x 480 with its own console
# layouts (layouts/a_Overlays and layouts/b_MainConsole, compiled by the build): the
# console loads them, opens (its model's "open" animation, then the fade), the queued
# "screenshot" and "quit" run once commands resume, the game exits 0, the screenshot shows
# more than one colour and the log holds none of the console's, the layouts' or the
# frame's error lines. Then each of the two layout files, missing or damaged, ends the start.
set -uo pipefail
game_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export OMBRIX_SETTINGS_DIR="$work/settings" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=0
mkdir -p "$work/settings"
keep_log() { [ -n "${KEEP_LOG:-}" ] && cp "$work/game/ombrix.log" "$KEEP_LOG"; }
fail() { echo "FAIL: $*"; [ -f "$work/game/ombrix.log" ] && grep -v 'GL extensions' "$work/game/ombrix.log"; exit 1; }

cp -r "$game_dir" "$work/game" || fail "copying the game folder"
for layout in a_Overlays b_MainConsole; do
  [ -f "$work/game/layouts/$layout.vmf" ] || fail "no class file layouts/$layout.vmf"
done

printf 'daruzeviv/world/errorLevel=ewX\ndaruzeviv/world/resolution=640x480\n' > "$work/settings/user"
printf 'screenshot\nquit\n' > "$work/game/text/consoleshot.cfg"
timeout 120 "$work/game/ombrix" /EXEC text/consoleshot.cfg || fail "game exit code $?"
log="$work/game/ombrix.log"
opened=$(grep -n -m1 "playAnimation('open')" "$log" | cut -d: -f1)
quit=$(grep -n -m1 "Console command 'quit" "$log" | cut -d: -f1)
[ -n "$opened" ] || fail "the console's open animation never played"
[ -n "$quit" ] && [ "$quit" -gt "$opened" ] || fail "quit did not run after the console opened"
for bad in "loadFromBSLQel" "Couldn't load layout" "taken as finished" "NULL FrameDrawer" "printGLErrors" \
           "foundLayout" "crucialComponentPtrWithName" "SystemLayout::" "getFontToFitConsole" "MISSING ASSET" \
           "already exists"; do
  if grep -q -F "$bad" "$log"; then fail "error line: $bad"; fi
done
shot="$work/game/screenshot00.tga"
[ -f "$shot" ] || fail "no screenshot"
colours=$(od -An -tu1 -v -j18 "$shot" | tr -s ' ' '\n' | sort -u | wc -l)
[ "$colours" -gt 8 ] || fail "the screenshot is of one colour"
keep_log

# A layout the game needs that is missing or damaged (bytes of no class file) would leave
# the console blank or a scenario without its pause and results panels, with no way out:
# the start ends with exit code 1, naming the file on standard error and in the log.
cp -r "$work/game/layouts" "$work/layouts.good"
for layout in a_Overlays b_MainConsole; do
  for damage in missing bytes; do
    rm -rf "$work/game/layouts" && cp -r "$work/layouts.good" "$work/game/layouts"
    file="layouts/$layout.vmf"
    if [ "$damage" = missing ]; then
      rm "$work/game/$file"
    else
      LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 2000; i++) printf "%c", int(rand() * 256) }' > "$work/game/$file"
    fi
    rm -f "$log"
    timeout 120 "$work/game/ombrix" /EXEC text/quit.cfg > /dev/null 2> "$work/stderr"
    code=$?
    [ "$code" -eq 1 ] || fail "$file $damage: exit code $code"
    grep -q -F "Ombrix: the layout $file could not be loaded (see ombrix.log)." "$work/stderr" ||
      fail "$file $damage: '$(cat "$work/stderr")'"
    grep -q -F "the layout $file is missing or damaged" "$log" || fail "$file $damage: no log line naming it"
  done
done
echo "PASS"

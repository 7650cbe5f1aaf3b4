#!/usr/bin/env bash
# The game in a real X window, played as a player plays it: a copy of the built game folder
# runs under a virtual X server (Xvfb) with SDL's X11 driver, in a 640 x 480 window, on
# fresh settings. xdotool sends real input: the mouse (the game reads relative motion, so it
# first goes to the top left corner, then by offsets) clicks into the "New player" field,
# the keyboard types a name, a click on "Create" logs the new player in; keys bound by the
# start-up script take screenshots with the game's own "screenshot" command, start the
# testing ground with a WheelM design and quit. The login panel and the running arena must
# both be on screen (screenshots of many colours, unlike each other), the player's record
# must exist and the transcript must show the scenario's start.
#
#   tests/app/real_window_play.sh GAME_FOLDER
#
# REAL_WINDOW_KEEP=<folder> keeps the screenshots, the transcript and the log there.
set -uo pipefail
game_dir=$(realpath -m "${1:?usage: real_window_play.sh GAME_FOLDER}")
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game_dir" "$work/game" || { echo "FAIL: copying $game_dir"; exit 1; }
mkdir -p "$work/settings"
printf 'daruzeviv/world/resolution=640x480,32\ndaruzeviv/world/fullscreen=0\ndaruzeviv/world/errorLevel=ew\n' \
  > "$work/settings/user"
# The player's keys: F12 a screenshot, F11 the testing ground with a WheelM design, F10 quit.
cat > "$work/game/text/realwindow.cfg" <<'EOF'
setconsolelog realwindow.txt
bind f12 screenshot
bind f11 exec text/realwindow_start.cfg
bind f10 quit
EOF
cat > "$work/game/text/realwindow_start.cfg" <<'EOF'
loadscenario Scenarios/s_TestingGround.vmf
loadvehicle 1 1 Vehicles/WheelM.vmf
startscenario 1234
EOF

# Runs inside the virtual X server: starts the game, plays, and waits for it to end.
cat > "$work/play.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
game="$1"
cd "$game"
SDL_VIDEODRIVER=x11 ./ombrix /EXEC text/realwindow.cfg > ../stdout.txt 2>&1 &
pid=$!
waitfor() { # seconds, then a test command
  local limit=$1; shift
  for _ in $(seq $((limit * 4))); do "$@" && return 0; kill -0 "$pid" 2> /dev/null || return 1; sleep 0.25; done
  return 1
}
step() { echo "step: $*" >> ../steps.txt; }
waitfor 120 xdotool search --name '^Ombrix$' > /dev/null || { step "no game window"; kill "$pid"; exit 1; }
# The command processor runs the start-up script once the console is up.
waitfor 120 test -f realwindow.txt || { step "the start-up script did not run"; kill "$pid"; exit 1; }
sleep 5 # the console's opening animation
step "login panel"
xdotool key F12
waitfor 20 test -f screenshot00.tga || step "no screenshot of the login panel"
# To the top left corner, then to the "New player" field: click, type, then "Create".
xdotool mousemove_relative -- -4000 -4000
sleep 0.5
xdotool mousemove_relative -- 335 180
sleep 0.5
xdotool click 1
sleep 0.5
xdotool type --delay 80 Rosa
sleep 0.5
xdotool mousemove_relative -- 150 -6
sleep 0.5
xdotool click 1
waitfor 60 test -f Users/Rosa.usr || step "no record of the new player"
sleep 2
step "scenario"
xdotool key F11
waitfor 120 grep -q "Start scenario: 1234" realwindow.txt || step "the scenario did not start"
sleep 8 # the countdown, then the arena
xdotool key F12
waitfor 20 test -f screenshot01.tga || step "no screenshot of the arena"
step "quit"
xdotool key F10
waitfor 60 sh -c "! kill -0 $pid 2> /dev/null"
wait "$pid"
EOF

export OMBRIX_SETTINGS_DIR="$work/settings" ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
timeout --kill-after=10 600 bash "$root/tests/support/with-xvfb.sh" bash "$work/play.sh" "$work/game"
rc=$?

failed=0
fail() { echo "FAIL: $*"; failed=1; }
[ "$rc" -eq 0 ] || fail "the game or its input ended with $rc"
game="$work/game"
[ -f "$game/Users/Rosa.usr" ] || fail "the player typed in was not logged in (no Users/Rosa.usr)"
grep -q "Start scenario: 1234" "$game/realwindow.txt" 2> /dev/null || fail "the transcript shows no scenario start"
colours() { od -An -tu1 -v -j18 "$1" | tr -s ' ' '\n' | sort -u | wc -l; }
for shot in screenshot00 screenshot01; do
  if [ -f "$game/$shot.tga" ]; then
    [ "$(colours "$game/$shot.tga")" -gt 8 ] || fail "$shot.tga is of one colour"
  else
    fail "no $shot.tga"
  fi
done
if [ -f "$game/screenshot00.tga" ] && [ -f "$game/screenshot01.tga" ] &&
  cmp -s "$game/screenshot00.tga" "$game/screenshot01.tga"; then
  fail "the login panel and the arena look the same"
fi
if [ -n "${REAL_WINDOW_KEEP:-}" ]; then
  mkdir -p "$REAL_WINDOW_KEEP" && cp "$game"/screenshot*.tga "$game/realwindow.txt" "$game/ombrix.log" \
    "$REAL_WINDOW_KEEP" 2> /dev/null
fi
if [ "$failed" -ne 0 ]; then
  cat "$work/steps.txt" 2> /dev/null
  [ -f "$game/realwindow.txt" ] && { echo "--- realwindow.txt"; cat "$game/realwindow.txt"; }
  echo "--- the end of ombrix.log"
  tail -n 40 "$game/ombrix.log" 2> /dev/null
  # Kept for a look: the screenshots and the log.
  keep="$root/build/real-window-failed"
  rm -rf "$keep" && mkdir -p "$keep" && cp "$game"/screenshot*.tga "$game/ombrix.log" "$keep" 2> /dev/null
  echo "(screenshots and log kept in $keep)"
  exit 1
fi
echo "PASS"

#!/usr/bin/env bash
# Plays the game without a screen from a command script, as CI does: a copy of the built
# game folder runs under SDL's offscreen driver (Mesa), with sound on but sent nowhere
# (OpenAL Soft's null driver; FluidSynth finds no audio device), on fresh settings:
# 640 x 480 in a window, and a physics throttle far above the physics rate, so the run is
# not held to real time.
#
#   scripts/play-headless.sh [GAME_FOLDER] [COMMAND_FILE]
#
# GAME_FOLDER defaults to build/release/game (scripts/run.sh builds it), COMMAND_FILE to
# tests/data/play.cfg. The game runs "ombrix /EXEC <COMMAND_FILE>" in the copy; the script
# prints the transcript's result lines and exits with the game's exit code. A run that
# outlasts PLAY_TIMEOUT seconds of wall-clock time (default 900) is ended; the script then
# exits with 124. A run that fails prints the log's error lines, then the end of the log.
# PLAY_KEEP=<folder> keeps the copy's log, transcript, user records and vehicles there.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(realpath -m "${1:-$root/build/release/game}")
script=$(realpath -m "${2:-$root/tests/data/play.cfg}")
limit=${PLAY_TIMEOUT:-900}
error_lines=60

[ -x "$game_dir/ombrix" ] || { echo "play-headless: no game in $game_dir (scripts/run.sh builds one)" >&2; exit 2; }
[ -f "$script" ] || { echo "play-headless: no command file $script" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/game"
cp -r "$game_dir" "$game"
# The command file is read as a game path (which names a folder): it goes to the same place
# inside the copy, or into text/ when it lies outside the checkout.
relative=$(realpath -m --relative-to="$root" "$script")
case "$relative" in
  ../*|*/*/../*) relative="text/$(basename "$script")" ;;
esac
mkdir -p "$game/$(dirname "$relative")"
cp "$script" "$game/$relative"

mkdir -p "$work/settings"
cat > "$work/settings/user" <<'EOF'
daruzeviv/world/resolution=640x480,32
daruzeviv/world/fullscreen=0
daruzeviv/world/PhysicsThrottle=100000
daruzeviv/world/errorLevel=ew
EOF
export OMBRIX_SETTINGS_DIR="$work/settings" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# A sanitized build (CI's) reports what the game leaves at exit in the tests, not here.
export ASAN_OPTIONS=detect_leaks=0

started=$(date +%s)
(cd "$game" && exec timeout --kill-after=10 "$limit" ./ombrix /EXEC "$relative") > "$work/stdout.txt" 2>&1
rc=$?
elapsed=$(( $(date +%s) - started ))

transcript="$game/play.txt"
[ -f "$transcript" ] && grep -E "^results: |Scenario terminated early" "$transcript"
echo "play-headless: ombrix exited with $rc after ${elapsed}s"

# Every scenario that the command file loads and then starts must have started and reached
# its result: its part of the transcript (from its "LoadScenario: " line to the next one)
# holds "Start scenario: " and a "results: " line. A game that exits 0 without them failed.
started=""
pending=""
while IFS= read -r line || [ -n "$line" ]; do
  read -r word argument _ <<<"${line//$'\r'/}"
  case "${word,,}" in
    loadscenario) pending="$argument" ;;
    startscenario) [ -n "$pending" ] && started+="$pending"$'\n'; pending="" ;;
  esac
done < "$script"
missed=0
if [ -n "$started" ]; then
  [ -f "$transcript" ] || : > "$transcript"
  awk -v list="$started" '
    BEGIN { count = split(list, names, "\n") - 1; at = 1 }
    function close_section() {
      if (!on) return
      if (!began) print "play-headless: " names[at] " did not start"
      else if (!ended) print "play-headless: " names[at] " did not reach its result"
      if (!began || !ended) failed = 1
      on = 0; at++
    }
    index($0, "LoadScenario: ") == 1 {
      name = substr($0, 15)
      if (on && !began && name == names[at]) next  # loaded again before its start
      close_section()
      # A started scenario further on: the ones before it never loaded.
      for (next_at = at; next_at <= count && names[next_at] != name; next_at++) {}
      if (next_at > count) next
      for (; at < next_at; at++) { print "play-headless: " names[at] " did not load"; failed = 1 }
      on = 1; began = 0; ended = 0
      next
    }
    on && index($0, "Start scenario: ") == 1 { began = 1 }
    on && index($0, "results: ") == 1 { ended = 1 }
    END {
      close_section()
      for (; at <= count; at++) { print "play-headless: " names[at] " did not load"; failed = 1 }
      exit failed
    }' "$transcript" || missed=1
fi
[ "$rc" -eq 0 ] && [ "$missed" -ne 0 ] && rc=1
if [ "$rc" -ne 0 ]; then
  [ "$rc" -eq 124 ] && echo "play-headless: the run outlasted ${limit}s and was ended"
  # The cause is logged as an error, often well before the end, which warnings fill: the
  # error lines (no warning or info prefix) first, each once, from after the start-up's
  # renderer report (the lines between its two rules of "=").
  echo "--- the errors in ombrix.log after start-up (each once, the first $error_lines)"
  if [ -f "$game/ombrix.log" ]; then
    awk 'NR == FNR { if ($0 ~ /^=====+$/ && ++rules == 2) start = FNR; next }
         FNR > start && NF && $0 !~ /^(Warn|Info): / && !seen[$0]++' "$game/ombrix.log" "$game/ombrix.log" |
      head -n "$error_lines"
  fi
  echo "--- the end of ombrix.log"
  tail -n 60 "$game/ombrix.log" 2>/dev/null
  echo "--- standard output and error"
  tail -n 30 "$work/stdout.txt"
fi
if [ -n "${PLAY_KEEP:-}" ]; then
  mkdir -p "$PLAY_KEEP"
  for item in ombrix.log play.txt Users Vehicles; do
    [ -e "$game/$item" ] && cp -r "$game/$item" "$PLAY_KEEP/"
  done
  cp "$work/stdout.txt" "$PLAY_KEEP/"
fi
exit "$rc"

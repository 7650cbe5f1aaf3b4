#!/usr/bin/env bash
# Runs the game for real under SDL's offscreen driver: /VERSION, an unknown option and
# /ASSERT (its report on standard error) end before any window; a start with
# "/EXEC text/quit.cfg" opens the window, runs "text/default.cfg" and the script, quits and
# exits 0, logging the start-up in order; the same under Xvfb when it is installed.
set -uo pipefail
game_dir="$1"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export OMBRIX_SETTINGS_DIR="$settings" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# The GL driver keeps allocations until the process ends; they are not the game's leaks.
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; [ -f "$game_dir/ombrix.log" ] && cat "$game_dir/ombrix.log"; exit 1; }

out=$("$game_dir/ombrix" /VERSION) || fail "/VERSION exit code $?"
[ "$out" = "Ombrix Version 1.0.0" ] || fail "/VERSION printed '$out'"

"$game_dir/ombrix" /NOSUCHOPTION 2>/dev/null
code=$?
[ "$code" -eq 255 ] || fail "unknown option exit code $code"
grep -q 'Unrecognized command line option: "/NOSUCHOPTION"' "$game_dir/ombrix.log" || fail "no unknown-option line"

report=$("$game_dir/ombrix" /ASSERT 2>&1 >/dev/null)
code=$?
[ "$code" -eq 255 ] || fail "/ASSERT exit code $code"
case "$report" in *"Ombrix ASSERT failed"*"File: init"*"Line: 170"*) ;; *) fail "/ASSERT report '$report'" ;; esac

# Without a display, and without SDL_VIDEODRIVER asking for a headless one, the game says
# so on standard error and ends with 1 instead of running unseen.
env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$game_dir/ombrix" /EXEC text/quit.cfg \
  > /dev/null 2> "$settings/stderr"
code=$?
[ "$code" -eq 1 ] || fail "no display: exit code $code"
grep -q "no display" "$settings/stderr" || fail "no display: standard error '$(cat "$settings/stderr")'"
grep -q "no display found" "$game_dir/ombrix.log" || fail "no display: no log line"

printf 'daruzeviv/world/errorLevel=ewiX\n' > "$settings/user"
timeout 120 "$game_dir/ombrix" /EXEC text/quit.cfg || fail "game exit code $?"
expected=("Ombrix Version 1.0.0" "GL renderer:" "Splash screen: 1.0.0 0.2" "Splash screen: 1.0.0 0.4"
          "Splash screen: 1.0.0 0.6" "Splash screen: 1.0.0 0.8" "Splash screen: 1.0.0 0.9"
          "Splash screen: 1.0.0 1.0" "Console command 'exec" "Console command 'returnonendscenario"
          "Console command 'exec" "Console command 'quit" "graphics frames")
line=0
for text in "${expected[@]}"; do
  found=$(tail -n +"$((line + 1))" "$game_dir/ombrix.log" | grep -n -F -m1 "$text" | cut -d: -f1)
  [ -n "$found" ] || fail "'$text' missing or out of order"
  line=$((line + found))
done
# Under Xvfb, when present: a real X display without an 800 x 600 mode, so a window.
if command -v Xvfb >/dev/null; then
  printf 'daruzeviv/world/errorLevel=ew\n' > "$settings/user"
  env -u SDL_VIDEODRIVER timeout 120 bash "$(dirname "$0")/../support/with-xvfb.sh" "$game_dir/ombrix" \
    /EXEC text/quit.cfg || fail "Xvfb exit code $?"
  grep -q "the game opens in a window" "$game_dir/ombrix.log" || fail "Xvfb: no windowed fallback line"
  grep -q "graphics frames" "$game_dir/ombrix.log" || fail "Xvfb: no clock report"
fi
echo "PASS"

#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: Xvfb picks a free display itself
# (-displayfd), so that runs side by side never take the same one (xvfb-run -a can).
#
#   tests/support/with-xvfb.sh COMMAND [ARGUMENTS...]
set -uo pipefail
command -v Xvfb > /dev/null || { echo "with-xvfb: Xvfb is not installed" >&2; exit 1; }
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$fifo" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -f "$fifo"' EXIT
display=""
read -r -t 30 display < "$fifo" || true
[ -n "$display" ] || { echo "with-xvfb: the X server did not start" >&2; exit 1; }
DISPLAY=":$display" "$@"

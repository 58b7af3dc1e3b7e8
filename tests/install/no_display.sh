#!/usr/bin/env bash
# no_display.sh GAME: wherever the game finds no display it can open a window
# on, it says so in one line that tells how to run it, and ends with status 1.
set -uo pipefail
game=$1
expected="taldrift: no display to open the window on; start the game from a desktop session, or run it under a virtual display: xvfb-run taldrift"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Each case: what is set, beside an environment without DISPLAY, WAYLAND_DISPLAY
# and QT_QPA_PLATFORM.
cases=(
  ""                                            # the platform's default, no display at all
  "QT_QPA_PLATFORM=xcb DISPLAY=:1999"           # X11 named, but no server there
  "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=taldrift-none"
)
for extra in "${cases[@]}"; do
  # shellcheck disable=SC2086  # the case is a list of words
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" $extra \
    "$game" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  what="${extra:-no display}"
  if [ "$status" -ne 1 ]; then
    echo "FAIL ($what): status $status, wanted 1"; failed=1
  fi
  if [ -s "$work/out" ]; then
    echo "FAIL ($what): wrote to standard output:"; cat "$work/out"; failed=1
  fi
  if [ "$(cat "$work/err")" != "$expected" ]; then
    echo "FAIL ($what): standard error was:"; cat "$work/err"; failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "every case: one line, status 1"
exit "$failed"

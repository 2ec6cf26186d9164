#!/usr/bin/env bash
# Full screen in a virtual X server with no window manager, which never grants it: F11 leaves a
# usable window drawn at its own size and says why; a full screen kept in the options by an
# earlier start falls back to a window and is not kept again. (The settings page's switch is
# player_options_test's.)
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
# VT_SHOTS=DIR keeps the pictures.
. "$(dirname "$0")/window_checks.sh"
# Pixels of the start screen's title colour in the window's lower half: drawn for the screen into
# the small window, the picture shows only its top left, and the title is not there.
title_pixels() { $png "$work/$1.png" huecount 0 400 540 700 250 158 51; }

start_window
sleep 1.5
shot before
xdotool key --window "$wid" F11
sleep 1.2
shot after-f11
check "after F11 the window is drawn at its own size ($(title_pixels before) -> $(title_pixels after-f11) title pixels)" \
  test "$(title_pixels after-f11)" -ge $(($(title_pixels before) * 9 / 10))
check "the log says full screen did not take" grep -rqF "full screen did not take" "$work/out.log" "$work/data"
kill -TERM "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=

# A full screen kept by an earlier start (an options file written with a window manager).
mkdir -p "$work/data"
printf '{"fullscreen": true}\n' >"$work/data/options.json"
start_window
sleep 2
shot kept
check "a kept full screen falls back to a usable window ($(title_pixels kept) title pixels)" \
  test "$(title_pixels kept)" -ge $(($(title_pixels before) * 9 / 10))
kill -TERM "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=
check "and the option is off for the next start ($(cat "$work/data/options.json"))" grep -q '"fullscreen": *false' "$work/data/options.json"
[ $fail = 0 ] || { echo "--- game output"; tail -30 "$work/out.log"; }
exit $fail

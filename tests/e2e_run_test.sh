#!/usr/bin/env bash
# The ground-strip run in a window, with real mouse clicks in a virtual X server: RUN on the start
# screen, a tap once the strip stands, the lost run with its RETRY, a fresh run, BACK to the start
# screen, and the puzzle still at the level stored before the run.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
# VT_SHOTS=DIR keeps the pictures of the run (the README's are made this way).
. "$(dirname "$0")/window_checks.sh"
log_has() { grep -qF "$1" "$work/out.log" "$work/data/voxtangle.log" 2>/dev/null; }
log_count() { cat "$work/out.log" "$work/data/voxtangle.log" 2>/dev/null | grep -cF "$1"; }

# Level 0 solved headless first, so there is a stored level the run must leave alone.
"$bin/voxtangle-levels" solve 0 --script >"$work/solve.txt"
"$bin/voxtangle" --headless --data-dir "$work/data" --script "$work/solve.txt" --seconds 40 >"$work/seed.log" 2>&1
check "level 0 was solved and stored before the run" grep -qF "level unlocked progress for 1" "$work/seed.log"

start_window
sleep 1.5

click 270 824  # RUN, under the daily and weekly buttons
sleep 2.5      # the strip is built and rises
check "RUN opens a run" log_has "run: a new run"
shot run-in-play
check "a picture of the run in play was taken" test -s "$work/run-in-play.png"
# The orange player on the gold first tile, in the middle of the picture.
player=$($png "$work/run-in-play.png" huecount 240 420 300 480 250 115 64)
check "the player is on the picture ($player pixels)" test "$player" -gt 200

click 270 700  # the first tap sends the player forward, off the end of the strip
sleep 3
shot run-lost
check "the lost run is logged" log_has "run: lost after 1 turn"
retry=$($png "$work/run-lost.png" hue 140 635 250 158 51)
check "the lost run shows RETRY ($retry)" test "$retry" = yes
click 270 635  # RETRY
sleep 1
check "RETRY starts a new run" test "$(log_count 'run: a new run')" -ge 2
shot run-again
again=$($png "$work/run-again.png" hue 140 635 250 158 51)
check "the new run has no lost-run panel ($again)" test "$again" != yes

click 72 44  # BACK
sleep 1
check "BACK leaves the run" log_has "run: left after"
shot back-at-start
runbutton=$($png "$work/back-at-start.png" hue 200 824 71 178 115)
check "the start screen with its RUN button is back ($runbutton)" test "$runbutton" = yes
click 270 750  # the level button: the stored level, not the first
sleep 1.5
check "the puzzle plays the stored level 1 after the run" log_has "level: 1"
kill -TERM "$game_pid"
for ((i = 0; i < 100; i++)); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid"; status=$?; game_pid=
check "the game ends with status 0 (got $status)" test "$status" = 0

if [ -n "${VT_SHOTS:-}" ]; then
  mkdir -p "$VT_SHOTS"
  cp "$work/run-in-play.png" "$VT_SHOTS/run-in-play.png"
  cp "$work/run-lost.png" "$VT_SHOTS/run-lost.png"
fi
[ $fail = 0 ] || { echo "--- game output"; tail -40 "$work/out.log" "$work/data/voxtangle.log"; }
exit $fail

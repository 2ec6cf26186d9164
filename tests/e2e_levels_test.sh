#!/usr/bin/env bash
# The first ten levels played in a window as a player plays them, with real mouse drags in a
# virtual X server: every piece taken from its spawn slot and let go where its picture covers its
# cells of the solution (the level tool's drags: the press on a block of the waiting piece, the
# release over that block's cell), each level solved by those drops alone (one drop a piece: a
# refused one would leave it unsolved), and NEXT LEVEL going on to the next.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
. "$(dirname "$0")/window_checks.sh"

export HOME="$work/home"
mkdir -p "$HOME"
log="$work/data/voxtangle.log"
solved() { grep -qF "level unlocked progress for $1 ->" "$log" 2>/dev/null; }

start_window
sleep 1.5
click 270 750   # the start screen's play button: level 1 (number 0)
for level in 0 1 2 3 4 5 6 7 8 9; do
  moves=$("$bin/voxtangle-levels" solve "$level" --pixels)
  pieces=$(grep -c '^press' <<<"$moves")
  check "the level tool gives the drags of level $level ($pieces)" test "$pieces" -ge 1
  sleep 2.6   # the columns rise and the pieces fly in
  while read -r _ x0 y0 _ x1 y1; do
    [ -n "$x0" ] && drag "$x0" "$y0" "$x1" "$y1" 0.5
  done <<<"$moves"
  for ((i = 0; i < 25; i++)); do solved $((level + 1)) && break; sleep 0.2; done
  check "level $level is solved by its $pieces drops" solved $((level + 1))
  sleep 2.5   # the confetti, then the panel
  click 270 715 0.3   # NEXT LEVEL
done
stop_window

[ $fail = 0 ] || { echo "--- game output"; tail -40 "$work/out.log"; tail -40 "$log"; }
exit $fail

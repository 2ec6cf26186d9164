#!/usr/bin/env bash
# Level 0 played with the keyboard alone in the window, under a virtual X server: the arrows take
# the focus frame up to LEVELS, Enter opens the level select with its frame on level 1, Enter starts
# that level, whose how-to-play hand is on the picture until the first piece is picked up; then for
# each piece Enter picks it up, the arrows carry it from the middle of the board to its cell, and
# Enter drops it; the level is solved and stored.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
# VT_SHOTS=DIR keeps the pictures of the first level's hint (the README's are made this way).
. "$(dirname "$0")/window_checks.sh"
key() { xdotool key --delay 60 "$@"; sleep 0.15; }

# The roots of level 0's pieces in entry order, from the level tool: "entry K (template T): root I,J".
roots=$("$bin/voxtangle-levels" solve 0 | sed -n 's/^entry [0-9]* (template [0-9]*): root \([0-9]*\),\([0-9]*\)$/\1 \2/p')
check "the level tool gives the roots of level 0" test -n "$roots"

"$bin/voxtangle" --data-dir "$work/data" --window 540x960 >"$work/out.log" 2>&1 &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Voxtangle$' | head -1)
[ -n "$wid" ] || { echo "FAIL: no game window within 20 s"; cat "$work/out.log"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 1.5
key Down Down Left Return          # from LEVEL 1 past RUN down to the pages' row, along to LEVELS, pressed
sleep 0.5
import -window "$wid" "PNG24:$work/select.png"
next=$($png "$work/select.png" huecount 20 180 120 280 250 158 51)
frame=$($png "$work/select.png" huecount 0 160 8 300 255 255 255)
check "the keys open the level select, level 1 next ($next pixels) and framed ($frame)" \
  test "$next" -ge 5000 -a "$frame" -ge 200
key Return                         # level 1, from the level select
sleep 2.8                          # the pieces fly in; the hand and the ghost of a piece on their way
import -window "$wid" "PNG24:$work/tutorial-ghost.png"
if [ -n "${VT_SHOTS:-}" ]; then mkdir -p "$VT_SHOTS"; cp "$work/tutorial-ghost.png" "$VT_SHOTS/"; fi
sleep 0.6                          # at rest on the cells

import -window "$wid" "PNG24:$work/first-level-hint.png"
if [ -n "${VT_SHOTS:-}" ]; then mkdir -p "$VT_SHOTS"; cp "$work/first-level-hint.png" "$VT_SHOTS/"; fi
words=$($png "$work/first-level-hint.png" huecount 0 780 540 840 250 158 51)
check "the first level shows how to play ($words pixels of its words)" test "$words" -ge 300

while read -r i j; do
  key Return                       # pick up the focused piece: it is held over cell 4,4
  for ((k = 4; k < i; k++)); do key Right; done
  for ((k = 4; k > i; k--)); do key Left; done
  for ((k = 4; k < j; k++)); do key Down; done
  for ((k = 4; k > j; k--)); do key Up; done
  key Return                       # drop it there
  sleep 0.5                        # the drop is decided
done <<<"$roots"

import -window "$wid" "PNG24:$work/solved.png"
words=$($png "$work/solved.png" huecount 0 780 540 840 250 158 51)
check "the hint is gone after the first pick-up ($words pixels of its words)" test "$words" -lt 300
for ((t = 0; t < 30; t++)); do grep -qF "level unlocked progress for 1" "$work/data/voxtangle.log" 2>/dev/null && break; sleep 0.2; done
check "level 0 is solved with the keys alone" grep -qF "level unlocked progress for 1" "$work/data/voxtangle.log"

kill -TERM "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=
[ $fail = 0 ] || { echo "--- game log"; tail -30 "$work/data/voxtangle.log"; }
exit $fail

#!/usr/bin/env bash
# How to play, the level select, the statistics page and the hint in the window, with real mouse
# clicks in a virtual X server: how to play shows its pictures beside their lines; after level 0
# was solved on 2026-12-22, the select marks it solved and the next one, the statistics page shows
# the day on its calendar, and the hint on level 2 lights its cells.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
# VT_SHOTS=DIR keeps the pictures (the README's are made this way).
. "$(dirname "$0")/window_checks.sh"
click_pause=0.6

# Level 0 solved headless on the day, in the data folder the window then uses.
"$bin/voxtangle-levels" solve 0 --script >"$work/solve0.txt"
"$bin/voxtangle" --headless --data-dir "$work/data" --script "$work/solve0.txt" --seconds 30 \
  --date 2026-12-22 2>"$work/headless.log"
check "level 0 is solved headless" grep -qF "level unlocked progress for 1" "$work/headless.log"

start_window --date 2026-12-22
sleep 1.5

green="41 140 87"; orange="250 158 51"; day="51 184 107"; yellow="255 219 26"
orangePiece="214 94 0"; greenPiece="0 158 115"
click 48 50 1.5                    # "?": how to play, its pieces at their goals, the marks shown
shot help-page
oranges=$($png "$work/help-page.png" huecount 0 140 180 900 $orangePiece)
greens=$($png "$work/help-page.png" huecount 0 140 180 900 $greenPiece)
words=$($png "$work/help-page.png" huecount 180 140 540 900 255 255 255)
check "how to play shows its pictures ($oranges orange and $greens green pixels of pieces) beside its lines ($words)" \
  test "$oranges" -ge 1500 -a "$greens" -ge 800 -a "$words" -ge 3000
click 72 44                        # BACK
click 90 914                       # LEVELS
shot level-select
solved=$($png "$work/level-select.png" huecount 20 180 120 280 $green)
next=$($png "$work/level-select.png" huecount 153 180 253 280 $orange)
check "level 1 is marked solved ($solved pixels) and level 2 is the next ($next)" test "$solved" -ge 5000 -a "$next" -ge 5000
click 72 44                        # BACK
click 270 914                      # STATS
shot stats-page
solvedDay=$($png "$work/stats-page.png" huecount 116 600 168 652 $day)
check "the calendar marks Tuesday 2026-12-22 solved ($solvedDay pixels)" test "$solvedDay" -ge 1500
click 72 44
click 90 914                       # LEVELS again, then the next level
click 209 230 3.6                  # level 2, and its pieces fly in
click 440 920                      # HINT
shot hint
lit=$($png "$work/hint.png" huecount 60 80 480 440 $yellow)
check "the hint lights cells on the board ($lit pixels)" test "$lit" -ge 150
click 100 920                      # UNDO with nothing placed: the level goes on
check "the game is still running" kill -0 "$game_pid"

kill -TERM "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=
[ $fail = 0 ] || { echo "--- game output"; tail -30 "$work/out.log"; }
exit $fail

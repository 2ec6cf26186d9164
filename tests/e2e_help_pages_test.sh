#!/usr/bin/env bash
# The level select, the statistics page and the hint in the window, with real mouse clicks in a
# virtual X server: after level 0 was solved on 2026-12-22, the select marks it solved and the next
# one, the statistics page shows the day on its calendar, and the hint on level 2 lights its cells.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
# VT_SHOTS=DIR keeps the pictures (the README's are made this way).
set -u
bin=$1
src=$2
png="python3 $src/desktop/tools/png_colours.py"

for tool in xvfb-run xdotool python3 import; do
  if ! command -v $tool >/dev/null; then echo "SKIP: $tool is not installed"; exit 77; fi
done
if [ -z "${VT_IN_XVFB:-}" ]; then
  VT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi

work=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
check() {  # description, then the command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
shot() {  # name: a picture of the window as it is now
  import -window "$wid" "PNG24:$work/$1.png"
  if [ -n "${VT_SHOTS:-}" ]; then mkdir -p "$VT_SHOTS"; cp "$work/$1.png" "$VT_SHOTS/$1.png"; fi
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }

# Level 0 solved headless on the day, in the data folder the window then uses.
"$bin/voxtangle-levels" solve 0 --script >"$work/solve0.txt"
"$bin/voxtangle" --headless --data-dir "$work/data" --script "$work/solve0.txt" --seconds 30 \
  --date 2026-12-22 2>"$work/headless.log"
check "level 0 is solved headless" grep -qF "level unlocked progress for 1" "$work/headless.log"

"$bin/voxtangle" --data-dir "$work/data" --window 540x960 --date 2026-12-22 >"$work/out.log" 2>&1 &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Voxtangle$' | head -1)
[ -n "$wid" ] || { echo "FAIL: no game window within 20 s"; cat "$work/out.log"; exit 1; }
sleep 1.5

green="41 140 87"; orange="250 158 51"; day="51 184 107"; yellow="255 219 26"
click 58 44                        # LEVELS
shot level-select
solved=$($png "$work/level-select.png" huecount 35 175 140 285 $green)
next=$($png "$work/level-select.png" huecount 157 175 262 285 $orange)
check "level 1 is marked solved ($solved pixels) and level 2 is the next ($next)" test "$solved" -ge 5000 -a "$next" -ge 5000
click 72 44                        # BACK
click 164 44                       # STATS
shot stats-page
solvedDay=$($png "$work/stats-page.png" huecount 116 600 168 652 $day)
check "the calendar marks Tuesday 2026-12-22 solved ($solvedDay pixels)" test "$solvedDay" -ge 1500
click 72 44
click 58 44                        # LEVELS again, then the next level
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

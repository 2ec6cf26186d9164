#!/usr/bin/env bash
# The whole game in a window, played with real mouse events in a virtual X server: the start
# screen's play button, every piece of level 0 dragged to its place, the level unlocked, a picture
# of the board; a resize while idle drawn to the last row; and Esc on the start screen ends the game
# with status 0.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
. "$(dirname "$0")/window_checks.sh"

# Starts the game with a fresh data folder; sets game_pid and wid.
start_game() {  # name
  mkdir -p "$work/$1"
  "$bin/voxtangle" --data-dir "$work/$1/data" --window 540x960 --screenshot "$work/$1/end.png" \
    >"$work/$1/out.log" 2>&1 &
  game_pid=$!
  find_window "$work/$1/out.log"
}

# Waits up to $2 seconds for the game to end; sets status (not in a subshell: only this shell
# can collect its child's exit status).
wait_exit() {
  local pid=$1 limit=$2 i
  for ((i = 0; i < limit * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; game_pid=; return; fi
    sleep 0.1
  done
  kill -9 "$pid"; wait "$pid" 2>/dev/null; status=timeout; game_pid=
}

log_has() {  # run name, text
  grep -rqF "$2" "$work/$1/out.log" "$work/$1/data" 2>/dev/null
}

# --- level 0 played with the mouse --------------------------------------------------------
moves=$("$bin/voxtangle-levels" solve 0 --pixels)
check "the level tool gives the moves of level 0" test -n "$moves"

start_game play
sleep 1.5
xdotool mousemove --window "$wid" 270 750 click 1   # the start screen's play button
sleep 3                                              # the pieces fly in
n=0
while read -r word x0 y0 word2 x1 y1; do
  [ "$word" = press ] && [ "$word2" = release ] || continue
  drag "${x0%.*}" "${y0%.*}" "${x1%.*}" "${y1%.*}"
  n=$((n + 1))
done <<<"$moves"
echo "dragged $n pieces"
for ((i = 0; i < 50; i++)); do log_has play "level unlocked progress for 1" && break; sleep 0.2; done
check "placing every piece unlocks the next level" log_has play "level unlocked progress for 1"
sleep 0.5
kill -TERM "$game_pid"
wait_exit "$game_pid" 10
check "closing the window ends the game with status 0 (got $status)" test "$status" = 0
check "a screenshot was written at exit" test -s "$work/play/end.png"
if [ -s "$work/play/end.png" ]; then
  colours=$($png "$work/play/end.png" distinct 0.003)
  check "the picture shows the board and its pieces ($colours colours)" test "$colours" -ge 5
  # The level-end panel's NEXT LEVEL button, left of its caption (centre 270,703 in 540 x 960).
  panel=$($png "$work/play/end.png" hue 125 703 250 158 51)
  check "the level-end panel is on the picture ($panel)" test "$panel" = yes
  if [ -n "${VT_SHOTS:-}" ]; then mkdir -p "$VT_SHOTS"; cp "$work/play/end.png" "$VT_SHOTS/level-end.png"; fi
fi
[ $fail = 0 ] || { echo "--- game output"; tail -40 "$work/play/out.log"; }

# --- the trophy on the next start: the games service's screen with level 0's achievement --------
# The same data folder as the play above; the picture is taken when the window is closed.
"$bin/voxtangle" --data-dir "$work/play/data" --window 540x960 --screenshot "$work/play/trophy.png" \
  >"$work/play/trophy.log" 2>&1 &
game_pid=$!
find_window "$work/play/trophy.log"
sleep 2
xdotool mousemove --window "$wid" 428 44 click 1   # the trophy at the top right
sleep 1.5
kill -TERM "$game_pid"
wait_exit "$game_pid" 10
check "a picture of the games screen was taken" test -s "$work/play/trophy.png"
if [ -s "$work/play/trophy.png" ]; then
  # The first achievement's row reads UNLOCKED in green (x 390-500, y 382-402); the next one's
  # LOCKED has none; the BACK button is at the bottom.
  unlocked=$($png "$work/play/trophy.png" huecount 390 395 520 415 115 219 115)
  locked=$($png "$work/play/trophy.png" huecount 390 432 520 452 115 219 115)
  check "the first achievement is unlocked on the games screen ($unlocked green pixels)" test "$unlocked" -ge 40
  check "the second achievement is still locked ($locked green pixels)" test "$locked" -lt 5
  back=$($png "$work/play/trophy.png" hue 180 900 56 128 219)
  check "the games screen has its BACK button ($back)" test "$back" = yes
  if [ -n "${VT_SHOTS:-}" ]; then mkdir -p "$VT_SHOTS"; cp "$work/play/trophy.png" "$VT_SHOTS/games-screen.png"; fi
fi

# Esc closes the games screen and does not end the game; the start screen is back.
"$bin/voxtangle" --data-dir "$work/play/data" --window 540x960 --screenshot "$work/play/closed.png" \
  >"$work/play/closed.log" 2>&1 &
game_pid=$!
find_window "$work/play/closed.log"
sleep 2
xdotool mousemove --window "$wid" 428 44 click 1
sleep 1
xdotool key Escape
sleep 1
check "Esc on the games screen leaves the game running" kill -0 "$game_pid"
kill -TERM "$game_pid"
wait_exit "$game_pid" 10
if [ -s "$work/play/closed.png" ]; then
  play=$($png "$work/play/closed.png" hue 170 750 250 158 51)
  check "after Esc the start screen's play button is visible again ($play)" test "$play" = yes
fi

# --- pictures of the start screen and of a level in play ---------------------------------
# VT_SHOTS=DIR keeps them (the README's pictures are made this way).
shot_at() {  # name, frame, whether to press play first
  mkdir -p "$work/$1"
  "$bin/voxtangle" --data-dir "$work/$1/data" --window 540x960 --screenshot "$work/$1/shot.png" \
    --screenshot-frame "$2" >"$work/$1/out.log" 2>&1 &
  game_pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Voxtangle$' | head -1)
  if [ "$3" = play ] && [ -n "$wid" ]; then sleep 1; xdotool mousemove --window "$wid" 270 750 click 1; fi
  for ((i = 0; i < 100; i++)); do [ -s "$work/$1/shot.png" ] && break; sleep 0.1; done
  kill -TERM "$game_pid" 2>/dev/null; wait_exit "$game_pid" 10
  check "a picture of the $1 was taken" test -s "$work/$1/shot.png"
  if [ -n "${VT_SHOTS:-}" ] && [ -s "$work/$1/shot.png" ]; then mkdir -p "$VT_SHOTS"; cp "$work/$1/shot.png" "$VT_SHOTS/$1.png"; fi
}
shot_at start-screen 120 no
shot_at level-in-play 360 play

# --- a level start counts "gameplayed" with no save of its own; the window saves it when it is
# hidden (as an application sent to the background is) and when it closes -----------------------
for how in hide close; do
  start_game "$how"
  sleep 1.5
  xdotool mousemove --window "$wid" 270 750 click 1
  sleep 1
  check "a level start alone writes no stored settings ($how)" test ! -e "$work/$how/data/settings.bin"
  if [ "$how" = hide ]; then
    xdotool windowunmap "$wid"
    for ((i = 0; i < 30; i++)); do [ -e "$work/$how/data/settings.bin" ] && break; sleep 0.1; done
    check "hiding the window saves them" test -e "$work/$how/data/settings.bin"
    kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=
  else
    kill -TERM "$game_pid"
    wait_exit "$game_pid" 10
    check "closing the window saves them (status $status)" \
      test "$status" = 0 -a -e "$work/$how/data/settings.bin"
  fi
done

# --- resized while the game sleeps (the start screen holds still), the window is drawn again at
# its new size, from its first row to its last: no white or stale strip left where it grew ------
start_game resize
sleep 3
for size in 300x900 600x1000 540x960; do
  xdotool windowsize --sync "$wid" "${size%x*}" "${size#*x}"
  sleep 1
  import -window "$wid" "PNG24:$work/resize/$size.png"
  read -r w h <<<"$($png "$work/resize/$size.png" size)"
  # The first and the last five rows: nothing but the backdrop.
  for y in 0 $((h - 5)); do
    strip=$(convert "$work/resize/$size.png" -crop "${w}x5+0+$y" +repage -unique-colors txt:- | grep -c '^[0-9]')
    edge=$($png "$work/resize/$size.png" pixel $((w / 2)) $((y + 2)))
    check "resized to $size while idle, it is drawn to its edge at row $y (${w}x$h; $strip colours there, $edge)" \
      test "${w}x$h" = "$size" -a "$strip" = 1 -a "$edge" = "31 36 56"
  done
done
kill -TERM "$game_pid"
wait_exit "$game_pid" 10

# --- Esc on the start screen ----------------------------------------------------------------
start_game esc
sleep 1.5
xdotool key Escape
wait_exit "$game_pid" 10
check "Esc on the start screen quits with status 0 (got $status)" test "$status" = 0

exit $fail

#!/usr/bin/env bash
# How a drag looks and lands in the window, with real mouse events in a virtual X server, on
# level 0 (mostly raised columns): a piece held over raised columns is on the picture with red,
# crossed landing cells; over free cells its landing cells are green and the picture of the piece
# lies on them; a quick flick whose last move and release come together lands where it was aimed,
# and the level is solved. The window paints only what changed where its driver keeps the picture
# shown before; here every frame so painted is compared, pixel for pixel, with the same frame
# painted whole into the same buffer (VT_REDRAW=check), so the pictures above are the ones a
# player sees and each is the whole picture.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
# VT_SHOTS=DIR keeps the pictures (the README's are made this way).
. "$(dirname "$0")/window_checks.sh"
glide() {  # from x y to x y in small steps, the button kept as it is
  local i
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$wid" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.03
  done
  sleep 0.4
}

# The pieces of level 0 as "press X Y release X Y": the first lies at the left spawn slot, the
# second (sky blue, the second slot's colour) beside it.
moves=$("$bin/voxtangle-levels" solve 0 --pixels)
read -r _ ax ay _ arx ary <<<"$(sed -n 1p <<<"$moves")"
read -r _ bx by _ brx bry <<<"$(sed -n 2p <<<"$moves")"
check "the level tool gives the moves of level 0" test -n "${brx:-}"
sky="87 181 232"; green="51 217 89"; red="242 56 51"

export VT_REDRAW=check
start_window
sleep 1.5
xdotool mousemove --window "$wid" 270 750 click 1   # the start screen's play button
sleep 3.2                                            # the pieces fly in

# Held over the raised columns at the top left of the board.
xdotool mousemove --window "$wid" "${bx%.*}" "${by%.*}" mousedown 1
sleep 0.1
glide "${bx%.*}" "${by%.*}" 150 300
shot held-piece
held=$($png "$work/held-piece.png" huecount 130 220 330 380 $sky)
blocked=$($png "$work/held-piece.png" huecount 130 220 330 380 $red)
check "the held piece is drawn over the raised columns ($held pixels of its colour)" test "$held" -ge 1500
check "its landing cells are marked red ($blocked pixels)" test "$blocked" -ge 150

# Over its free cells.
glide 150 300 "${brx%.*}" "${bry%.*}"
shot landing-preview
free=$($png "$work/landing-preview.png" huecount $((${brx%.*} - 60)) $((${bry%.*} - 90)) $((${brx%.*} + 140)) $((${bry%.*} + 90)) $green)
blocked=$($png "$work/landing-preview.png" huecount 0 0 540 960 $red)
check "over free cells the landing cells are green ($free pixels, $blocked red)" test "$free" -ge 150 -a "$blocked" -lt 20
# The held picture covers the cells its outline marks: the piece's box on the picture is the
# outline's, less the outline's own width at the sides and the top, and more only by the piece's
# front face at the bottom (a piece drawn a row off its cells is 30 px out).
area="$((${brx%.*} - 60)) $((${bry%.*} - 90)) $((${brx%.*} + 140)) $((${bry%.*} + 90))"
read -r px0 py0 px1 py1 <<<"$($png "$work/landing-preview.png" huebox $area $sky)"
read -r ox0 oy0 ox1 oy1 <<<"$($png "$work/landing-preview.png" huebox $area $green)"
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }
check "the held piece ($px0 $py0 $px1 $py1) lies on the cells its outline marks ($ox0 $oy0 $ox1 $oy1)" \
  eval 'near "$px0" "$ox0" 8 && near "$px1" "$ox1" 8 && near "$py0" "$oy0" 8 && [ $((py1 - oy1)) -ge 0 ] && [ $((py1 - oy1)) -le 24 ]'
xdotool mouseup 1
sleep 0.8

# A flick: the move to the target and the release in one go, as one frame sees them.
xdotool mousemove --window "$wid" "${ax%.*}" "${ay%.*}" mousedown 1
sleep 0.15
xdotool mousemove --window "$wid" "${arx%.*}" "${ary%.*}" mouseup 1
for ((i = 0; i < 30; i++)); do grep -qF "level unlocked progress for 1" "$work/out.log" "$work/data"/* 2>/dev/null && break; sleep 0.2; done
check "the flicked piece stays where it was aimed and the level is solved" \
  grep -rqF "level unlocked progress for 1" "$work/out.log" "$work/data"

kill -TERM "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=
log="$work/data/voxtangle.log"
if grep -qF "back buffer painted whole every frame" "$log"; then
  echo "skip: this driver keeps no picture across a swap, so every frame is painted whole"
else
  # Each check paints the frame twice and reads it back twice: a slow machine checks fewer frames.
  read -r checked differing <<<"$(sed -n 's/.*parts checked against whole paints \([0-9]*\), differing \([0-9]*\).*/\1 \2/p' "$log")"
  check "the frames of the drags are painted in part ($checked of them)" test "${checked:-0}" -ge 20
  check "each is the whole picture, pixel for pixel (${differing:-?} differ)" test "${differing:-1}" = 0
  grep -F "painted in part is not the whole picture" "$log" | head -3
fi
[ $fail = 0 ] || { echo "--- game output"; tail -30 "$work/out.log"; }
exit $fail

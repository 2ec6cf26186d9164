#!/usr/bin/env bash
# The screens in the window, with real mouse events in a virtual X server: a button lights up under
# the mouse and darkens while pressed; a press dragged off it starts nothing; the start screen is
# gone at once when play is pressed; a solved level bursts into confetti before its panel fades
# in; the start screen comes back with its tagline and a flat board; and at 360x640, 540x960,
# 1080x1920, 1920x1080 and 1280x720 the pieces and the header stay inside the window and off the
# board (under it on a portrait window, right of it on a landscape one), and the pieces clear of
# the play controls along the bottom.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
# VT_SHOTS=DIR keeps the README's pictures (the README's are made this way).
window_screen=2000x2000
. "$(dirname "$0")/window_checks.sh"

# Only the pictures marked "keep" are the README's.
shot() {  # name [keep]
  import -window "$wid" "PNG24:$work/$1.png"
  if [ -n "${VT_SHOTS:-}" ] && [ "${2:-}" = keep ]; then mkdir -p "$VT_SHOTS"; cp "$work/$1.png" "$VT_SHOTS/$1.png"; fi
}
start_game() {  # WxH [options]: a fresh data folder each time
  rm -rf "$work/data"
  window_size=$1 start_window "${@:2}"
}
brightness() {  # picture x y: the sum of the pixel's channels
  local r g b
  read -r r g b <<<"$($png "$work/$1.png" pixel "$2" "$3")"
  echo $((r + g + b))
}

accent="250 158 51"; blue="56 128 219"; orange="214 94 0"; sky="87 181 232"; green="0 158 115"
raisedTop="185 191 208"; white="255 255 255"

# --- The start screen and the level-end panel at 540x960.
start_game 540x960
sleep 2
xdotool mousemove --window "$wid" 20 480
sleep 0.3
shot start
xdotool mousemove --window "$wid" 270 750   # over the play button, not pressed
sleep 0.3
shot hover keep
xdotool mousedown 1
sleep 0.3
shot pressed
rest=$(brightness start 170 730); lit=$(brightness hover 170 730); dark=$(brightness pressed 170 730)
check "the play button lights up under the mouse ($rest -> $lit) and darkens when pressed ($dark)" \
  test "$lit" -gt $((rest + 30)) -a "$dark" -lt $((rest - 60))
xdotool mousemove --window "$wid" 270 300 mouseup 1
sleep 0.6
shot dragged-off
check "a press dragged off the button starts nothing" test "$(brightness dragged-off 170 730)" -eq "$rest"

xdotool mousemove --window "$wid" 270 750 click 1
sleep 0.1
shot leaving
playFace=$($png "$work/leaving.png" huecount 100 700 440 800 $accent)
check "the start screen's buttons are gone at once ($playFace accent pixels where the play button was)" \
  test "$playFace" -lt 30
sleep 1.0
shot level-start keep
banner=$($png "$work/level-start.png" huecount 40 620 500 740 $accent)
check "while the pieces are on their way a banner names the level ($banner accent pixels)" test "$banner" -ge 800
sleep 2.2   # the pieces fly in

# Level 0 solved with real drags: the confetti first, then the panel over it.
moves=$("$bin/voxtangle-levels" solve 0 --pixels)
while read -r _ x0 y0 _ x1 y1; do
  drag "${x0%.*}" "${y0%.*}" "${x1%.*}" "${y1%.*}" 0.5
done <<<"$moves"
sleep 0.05
shot celebration keep
sleep 1.6
shot solved keep
confetti=$($png "$work/celebration.png" huecount 0 0 540 960 $green)
title=$($png "$work/celebration.png" huecount 70 377 470 432 $accent)
check "a solved level bursts into confetti ($confetti pixels) before the panel shows ($title title pixels)" \
  test "$confetti" -ge 150 -a "$title" -lt 40
confetti=$($png "$work/solved.png" huecount 0 0 540 960 $green)
title=$($png "$work/solved.png" huecount 70 377 470 432 $accent)
check "then the panel is there ($title title pixels) and the confetti gone ($confetti)" \
  test "$title" -ge 300 -a "$confetti" -lt 20

# The two captions of the lower row: one size, and the longer one clear of its button's rim.
read -r ax0 ay0 ax1 ay1 <<<"$($png "$work/solved.png" nearbox 70 767 266 839 $white)"
read -r bx0 by0 bx1 by1 <<<"$($png "$work/solved.png" nearbox 274 767 470 839 $white)"
check "PLAY AGAIN ($ax0..$ax1 x $ay0..$ay1) and BRAG ($by0..$by1 high) share a size, with room at the rim" \
  test $(((ay1 - ay0) - (by1 - by0))) -ge -1 -a $(((ay1 - ay0) - (by1 - by0))) -le 1 -a "$ax0" -ge 82 -a "$ax1" -le 254

xdotool key Escape
sleep 2.5
shot start-again
tagline=$($png "$work/start-again.png" huecount 30 630 510 670 $white)
raised=$($png "$work/start-again.png" nearbox 0 80 540 540 $raisedTop)  # below the page buttons
check "back on the start screen the tagline is there ($tagline pixels) and the board flat (raised tops: $raised)" \
  test "$tagline" -ge 300 -a "$raised" = none
stop_window

# --- Layouts: everything inside the window, the header above the board, the pieces beside it.
# The first level is given the pieces of level 999, which fill every spawn slot (the remote
# configuration's text for it comes first); its first two slots keep their orange and sky blue.
printf '{"level0": "%s"}\n' "$(tr '\n' ' ' <"$src/data/Levels/level999.txt" | sed 's/ *$//')" >"$work/full.json"
for size in 360x640 540x960 1080x1920 1920x1080 1280x720; do
  w=${size%x*}; h=${size#*x}
  # A landscape window is laid out on a 960 x 540 canvas, its play button in the column at the right.
  if [ "$w" -ge "$h" ]; then
    scale=$(python3 -c "print(min($w / 960, $h / 540))")
    playAt="$(python3 -c "print(int($w - 240 * $scale), int($h - 228 * $scale))")"
  else
    scale=$(python3 -c "print(min($w / 540, $h / 960))")
    playAt="$((w / 2)) $(python3 -c "print(int($h - 210 * $scale))")"
  fi
  start_game "$size" --remote-config "file://$work/full.json"
  sleep 2
  xdotool mousemove --window "$wid" $playAt click 1
  # The pieces fly in and the board rises on the game clock; a loaded machine draws fewer frames,
  # so the picture is taken again (up to five times) until the layout has settled.
  for attempt in 1 2 3 4 5; do
    sleep "$([ $attempt = 1 ] && echo 3.5 || echo 2)"
    case $size in 540x960|1280x720) shot "layout-$size" keep ;; *) shot "layout-$size" ;; esac
    top=$(python3 -c "print(int(100 * $scale))")
    read -r _ _ _ headerBottom <<<"$($png "$work/layout-$size.png" huebox 0 0 "$w" "$top" $blue)"
    read -r _ _ _ labelBottom <<<"$($png "$work/layout-$size.png" huebox 0 0 "$w" "$top" $accent)"
    read -r bx0 by0 bx1 by1 <<<"$($png "$work/layout-$size.png" nearbox 0 0 "$w" "$h" $raisedTop)"
    # Below the header: the icons' smoothed edges, and BACK's letters on its blue, hold a few
    # pixels of nearly every blue (most at a scale below 1); a waiting block alone has hundreds.
    stray=$(python3 -c "print(int(30 + 60 * $scale * $scale))")
    controlsTop=$(python3 -c "print(int($h - 90 * $scale))")
    results=() settled=1
    for colour in "$orange" "$sky"; do
      under=$($png "$work/layout-$size.png" huecount 0 0 "$w" $((headerBottom + 1)) $colour)
      # Above the row of play controls along the bottom (blue and orange buttons).
      read -r x0 y0 x1 y1 <<<"$($png "$work/layout-$size.png" huebox 0 $((headerBottom + 1)) "$w" "$controlsTop" $colour)"
      # Under the board on a portrait window, right of it on a landscape one.
      if [ "$w" -gt "$h" ]; then off="${x0:-0} -gt $bx1"; else off="${y0:-0} -gt $by1"; fi
      if test "${x1:-9999}" -lt $((w - 1)) -a "${y1:-9999}" -lt $((controlsTop - 1)) -a "${x0:-0}" -gt 0 -a $off -a "$under" -lt "$stray"
      then results+=("ok $colour ($x0 $y0 $x1 $y1) ($under)")
      else results+=("bad $colour ($x0 $y0 $x1 $y1) ($under)"); settled=0
      fi
    done
    [ $settled = 1 ] && break
  done
  for r in "${results[@]}"; do
    check "$size: the piece of colour ${r#* } is inside the window above the play controls, off the board (bottom $by1, right $bx1), none under the header" \
      test "${r%% *}" = ok
  done
  stop_window
done

[ $fail = 0 ] || { echo "--- game output"; tail -30 "$work/out.log"; }
exit $fail

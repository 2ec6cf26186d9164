#!/usr/bin/env bash
# The reward of a solve, in a window with real mouse drags in a virtual X server: level 0 solved
# with one drop refused, the level-end panel showing two stars lit and one dark with the refused
# drop in its words; the camera on the panel saving a picture of it, a second press keeping only
# the newer picture in the game's folder while the player's pictures folder keeps a copy of both; and the level select showing the level's two stars on its tile.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
. "$(dirname "$0")/window_checks.sh"

export HOME="$work/home"
pictures="$HOME/Pictures/Voxtangle"
mkdir -p "$HOME"
gold="255 204 46"

moves=$("$bin/voxtangle-levels" solve 0 --pixels)
read -r _ ax0 ay0 _ ax1 ay1 <<<"$(sed -n 1p <<<"$moves")"
read -r _ bx0 by0 _ bx1 by1 <<<"$(sed -n 2p <<<"$moves")"
check "the level tool gives two moves for level 0" test -n "$ax0" -a -n "$bx1"

start_window
sleep 1.5
click 270 750   # the start screen's play button
sleep 3.2       # the pieces fly in
drag "$ax0" "$ay0" "$ax1" "$ay1"
drag "$bx0" "$by0" "$ax1" "$ay1"   # onto the first piece: refused, back to its slot
drag "$bx0" "$by0" "$bx1" "$by1"
sleep 2.5       # the confetti, then the panel
shot reward-panel

# The stars' row (centres 212, 270 and 328 at y 483 on 540 x 960): two gold, the third dark.
lit=()
for x in 212 270 328; do lit+=("$($png "$work/reward-panel.png" huecount $((x - 24)) 459 $((x + 24)) 507 $gold)"); done
check "two stars are lit gold (${lit[0]} and ${lit[1]} pixels) and the third is not (${lit[2]})" \
  test "${lit[0]}" -ge 300 -a "${lit[1]}" -ge 300 -a "${lit[2]}" -lt 10
check "the stars were stored" grep -q '"0": 2' "$work/data/stars.json"

click 460 483 1.5   # the camera
click 460 483 1.5   # again: a newer picture
ls "$work/data/pictures" >"$work/pictures" 2>/dev/null
check "the game's folder keeps only the newer picture ($(tr '\n' ' ' <"$work/pictures"))" \
  test "$(cat "$work/pictures")" = "zqrt_pic-2.png"
ls "$pictures" >"$work/kept" 2>/dev/null
check "the pictures folder keeps a copy of both ($(tr '\n' ' ' <"$work/kept"))" \
  test "$(tr '\n' ' ' <"$work/kept")" = "zqrt_pic-1.png zqrt_pic-2.png "
check "the kept copies are whole pictures" cmp -s "$pictures/zqrt_pic-2.png" "$work/data/pictures/zqrt_pic-2.png"
check "both pictures were handed over" test "$(cat "$work/out.log" "$work/data/voxtangle.log" 2>/dev/null | grep -c 'share picture')" = 2

xdotool key Escape   # back to the start screen
sleep 2.5
click 90 914 1      # LEVELS
shot reward-level-select
# Level 1's tile is at (69, 230); its stars along its top, at y 190.
tile=$($png "$work/reward-level-select.png" huecount 36 178 102 202 $gold)
check "level 1's tile shows its stars ($tile gold pixels)" test "$tile" -ge 60
stop_window

[ $fail = 0 ] || { echo "--- game output"; tail -40 "$work/out.log"; }
exit $fail

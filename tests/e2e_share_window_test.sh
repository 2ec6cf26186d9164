#!/usr/bin/env bash
# What the player sees of the platform facilities in a window, with real mouse events in a virtual X
# server: the paced house advert covering the game, the rating dialog after level 15, "Rate Now"
# handing the store page to xdg-open (a stand-in on PATH), and BRAG writing a picture of the solved
# board into the pictures folder with its text on the clipboard (read back with xclip).
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
window_tools=xclip
. "$(dirname "$0")/window_checks.sh"

# The links are on the project's address this build was configured with.
project_url=$(sed -n 's/^VT_PROJECT_URL:STRING=//p' "$bin/../CMakeCache.txt")
export HOME="$work/home"
mkdir -p "$HOME" "$work/bin"
cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$#" "\$@" >>"$work/opened"
STANDIN
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# Level 15 is next: the first fourteen levels are played headless into a data folder kept aside.
for n in $(seq 0 13); do
  "$bin/voxtangle-levels" solve "$n" --script >"$work/s$n.txt" &&
    "$bin/voxtangle" --headless --data-dir "$work/at15" --script "$work/s$n.txt" --seconds 8 >/dev/null 2>&1 ||
    { echo "FAIL: level $n could not be played headless"; exit 1; }
done
moves=$("$bin/voxtangle-levels" solve 14 --pixels)

start_game() {  # name, then extra options
  local name=$1; shift
  mkdir -p "$work/$name"
  cp -r "$work/at15" "$work/$name/data"
  "$bin/voxtangle" --data-dir "$work/$name/data" --window 540x960 --screenshot "$work/$name/shot.png" "$@" \
    >"$work/$name/out.log" 2>&1 &
  game_pid=$!
  find_window "$work/$name/out.log"
}
play_level_15() {
  click 270 750   # LEVEL 15
  sleep 3
  while read -r word x0 y0 word2 x1 y1; do
    [ "$word" = press ] && [ "$word2" = release ] || continue
    drag "${x0%.*}" "${y0%.*}" "${x1%.*}" "${y1%.*}"
  done <<<"$moves"
}
# The window keeps the terminal quiet: what the game says is in the log of its data folder.
game_log() { echo "$work/$1/data/voxtangle.log"; }
wait_log() {  # name, text: up to 10 s
  for ((i = 0; i < 50; i++)); do grep -qF "$2" "$(game_log "$1")" && return 0; sleep 0.2; done
  return 1
}

# --- the advert: pacing of 0 and 0 minutes asks for one at the first level start -----------------
echo '{"firstAD": "0", "frequencyAD": "0"}' >"$work/pacing.json"
start_game advert --remote-config "file://$work/pacing.json" --screenshot-frame 420
sleep 1.5
click 270 750
for ((i = 0; i < 100; i++)); do [ -s "$work/advert/shot.png" ] && break; sleep 0.1; done
stop_window
check "the paced advert was shown" grep -qF 'ads: showing a house advert on "video"' "$(game_log advert)"
if [ -s "$work/advert/shot.png" ]; then
  art=$($png "$work/advert/shot.png" hue 270 360 250 158 51)
  check "the advert's picture is in the middle of the window ($art)" test "$art" = yes
  # The board's light columns (about 190 190 200) are covered: the advert fills the window. Its
  # white lines of text have some hundreds of smoothed edge pixels of that grey; the board has
  # tens of thousands.
  light=$($png "$work/advert/shot.png" near 190 193 205)
  check "nothing of the board shows through the advert ($light light pixels)" test "$light" -lt 1000
  [ -n "${VT_SHOTS:-}" ] && { mkdir -p "$VT_SHOTS"; cp "$work/advert/shot.png" "$VT_SHOTS/advert.png"; }
else
  check "a picture of the advert was taken" false
fi

# --- the rating dialog after level 15 -------------------------------------------------------------
start_game rate
sleep 1.5
play_level_15
check "level 15 was completed" wait_log rate "level unlocked progress for 15"
sleep 1
stop_window
if [ -s "$work/rate/shot.png" ]; then
  rate=$($png "$work/rate/shot.png" hue 140 480 250 158 51)
  check "the dialog's Rate Now button is on the picture ($rate)" test "$rate" = yes
  face=$($png "$work/rate/shot.png" hue 60 400 33 38 61)
  check "the dialog's face covers the level-end panel ($face)" test "$face" = yes
  [ -n "${VT_SHOTS:-}" ] && { mkdir -p "$VT_SHOTS"; cp "$work/rate/shot.png" "$VT_SHOTS/rate-dialog.png"; }
else
  check "a picture of the rating dialog was taken" false
fi

# --- Rate Now, then BRAG --------------------------------------------------------------------------
start_game brag
sleep 1.5
play_level_15
wait_log brag "level unlocked progress for 15"
sleep 1
click 270 480   # Rate Now
sleep 1
check "Rate Now hands the store page to xdg-open as one argument" \
  test "$(cat "$work/opened" 2>/dev/null)" = "$(printf '1\n%sstore' "$project_url")"
check "the answer is stored" grep -q '"APPRATED": "true"' "$work/brag/data/prefs.json"
click 352 803   # BRAG on the level-end panel
wait_log brag "share picture"
picture=$(sed -n 's/.*picture kept as \(.*\.png\).*/\1/p' "$(game_log brag)" | head -1)
check "a copy of the picture went into the pictures folder ($picture)" test "${picture#"$HOME/Pictures/Voxtangle/"}" != "$picture"
if [ -n "$picture" ] && [ -s "$picture" ]; then
  colours=$($png "$picture" distinct 0.003)
  check "the picture is not blank ($colours colours)" test "$colours" -ge 5
  solved=$($png "$picture" hue 125 703 250 158 51)
  check "the picture shows the level-end panel over the solved board ($solved)" test "$solved" = yes
  [ -n "${VT_SHOTS:-}" ] && cp "$picture" "$VT_SHOTS/brag.png"
else
  check "the picture was written" false
fi
clip=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
check "the clipboard holds the brag text ($clip)" \
  test "$clip" = "I solved the level 15 on Voxtangle. Do you think can you do better? ${project_url}get"
stop_window

[ $fail = 0 ] || { for n in advert rate brag; do echo "--- $n"; cat "$work/$n/out.log"; tail -20 "$(game_log $n)"; done; }
exit $fail

#!/usr/bin/env bash
# The desktop front end on its own, in a virtual X server, through its demo scene: what it draws
# lands where the camera and the layout say, a click on a button arrives once and at the right
# place also in a scaled-down window, and a still picture is not drawn again every frame.
# $1: the folder of the built programs, $2: the source folder. Exit 77: cannot run here.
set -u
bin=$1
src=$2
png="python3 $src/desktop/tools/png_colours.py"

for tool in xvfb-run xdotool python3; do
  if ! command -v $tool >/dev/null; then echo "SKIP: $tool is not installed"; exit 77; fi
done
if [ -z "${VT_IN_XVFB:-}" ]; then
  VT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi

demo=$bin/vt-desktop-demo
if [ ! -x "$demo" ]; then echo "SKIP: built without the desktop front end (no $demo)"; exit 77; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # description, then the command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}

# --- the picture ---------------------------------------------------------------------------
"$demo" --screenshot "$work/shot.png" --screenshot-frame 3 --frames 10 >"$work/still.out" 2>"$work/still.log"
check "demo ran and wrote a screenshot" test -s "$work/shot.png"
if [ -s "$work/shot.png" ]; then
  check "screenshot is the 540x960 drawable" test "$($png "$work/shot.png" size)" = "540 960"
  check "cleared to the camera background" test "$($png "$work/shot.png" pixel 3 3)" = "41 51 76"
  # The demo's red piece lies left of centre near the top of the board, the blue one right of centre.
  check "red piece where the camera puts it" test "$($png "$work/shot.png" hue 160 340 230 77 71)" = yes
  check "blue piece where the camera puts it" test "$($png "$work/shot.png" hue 340 440 64 128 235)" = yes
  check "board cells are drawn under the pieces" test "$($png "$work/shot.png" hue 80 300 217 209 189)" = yes
  # The orange play button (260 x 80 reference pixels, less its label) at the bottom.
  orange=$($png "$work/shot.png" near 250 158 51)
  check "button drawn as a filled rounded rectangle ($orange px)" test "$orange" -gt 15000 -a "$orange" -lt 21000
  # The white title label: its glyphs cover a good part of its line, and nothing else is white there.
  white=$($png "$work/shot.png" near 255 255 255)
  check "title text rendered ($white white px)" test "$white" -gt 2000
  check "shaded box faces and widgets give many colours" test "$($png "$work/shot.png" distinct 0.002)" -ge 8
fi

# --- drawing only what changed --------------------------------------------------------------
still=$(grep -o 'drawn [0-9]*' "$work/still.out" | cut -d' ' -f2)
check "still scene drew at most 3 of 10 frames (drew ${still:-?})" test "${still:-99}" -le 3
"$demo" --frames 40 --spin >"$work/spin.out" 2>/dev/null
spun=$(grep -o 'drawn [0-9]*' "$work/spin.out" | cut -d' ' -f2)
check "moving scene drew all 40 frames (drew ${spun:-?})" test "${spun:-0}" -eq 40

# --- pointer: window pixels to drawable pixels, one click per press -------------------------
click_test() {  # window size, button centre in window pixels
  local size=$1 x=$2 y=$3 log=$work/click-$1.log
  "$demo" --window "$size" --frames 600 >/dev/null 2>"$log" &
  local pid=$!
  local wid
  wid=$(timeout 10 xdotool search --sync --name '^Voxtangle$' | head -1)
  if [ -z "$wid" ]; then echo "FAIL: no demo window ($size)"; fail=1; kill $pid; wait $pid; return; fi
  # The window is there before its first frame; under a sanitizer on a busy machine the set-up
  # can take seconds, and a press before it would be lost.
  for _ in $(seq 100); do grep -q 'first frame drawn' "$log" && break; sleep 0.1; done
  sleep 0.3
  xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
  # A press outside the button and a release on it must not click.
  xdotool mousemove --window "$wid" 5 5 mousedown 1 mousemove --window "$wid" "$x" "$y"
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
  kill $pid; wait $pid 2>/dev/null
  check "one click on the button in a $size window" test "$(grep -c 'clicked' "$log")" -eq 1
}
click_test 540x960 270 850
click_test 270x480 135 425

exit $fail

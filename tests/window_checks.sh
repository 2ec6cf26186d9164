# Sourced by the window tests: the game in a virtual X server, driven with real mouse and key
# events. $1 of the test: the folder of the built programs, $2: the source folder.
# Ends the test with 77 when a tool it needs is missing (window_tools, set before sourcing, names
# any beyond these four); otherwise runs it again inside xvfb-run, on a screen of window_screen
# (set before sourcing; 1080x1920 unless set: a test of larger windows needs a larger screen).
# Gives bin, src, png (the picture reader), a scratch folder work, game_pid (killed at the end
# when set), fail, and the helpers below.
set -u
bin=$1
src=$2
png="python3 $src/desktop/tools/png_colours.py"

for tool in xvfb-run xdotool python3 import ${window_tools:-}; do
  if ! command -v $tool >/dev/null; then echo "SKIP: $tool is not installed"; exit 77; fi
done
if [ -z "${VT_IN_XVFB:-}" ]; then
  VT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${window_screen:-1080x1920}x24" bash "$0" "$@"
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

# Waits for the game's window and gives it the focus; sets wid. Without a window the test ends,
# showing the game's output (the file $1).
find_window() {  # the game's output file
  wid=$(timeout 20 xdotool search --sync --name '^Voxtangle$' | head -1)
  if [ -z "$wid" ]; then
    echo "FAIL: no game window within 20 s; its output:"; cat "$1"
    exit 1
  fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# The game in a window of window_size (540x960 unless set) on the data folder $work/data, its
# output in $work/out.log; further options after it. Sets game_pid and wid.
start_window() {
  "$bin/voxtangle" --data-dir "$work/data" --window "${window_size:-540x960}" "$@" >"$work/out.log" 2>&1 &
  game_pid=$!
  find_window "$work/out.log"
}

# A picture of the window as it is now, in $work/NAME.png; VT_SHOTS=DIR keeps a copy (the
# README's pictures are made this way).
shot() {  # name
  import -window "$wid" "PNG24:$work/$1.png"
  if [ -n "${VT_SHOTS:-}" ]; then mkdir -p "$VT_SHOTS"; cp "$work/$1.png" "$VT_SHOTS/$1.png"; fi
}

# A click at x y in the window, then a pause of $3 seconds (click_pause when not given, 0 unless set).
click() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
  sleep "${3:-${click_pause:-0}}"
}

# A press, a drag in small steps (the game follows the pointer frame by frame), a release, then
# a pause of $5 seconds (0.6 when not given).
drag() {  # x0 y0 x1 y1 [pause]
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  xdotool mousemove --window "$wid" "$x0" "$y0" mousedown 1
  sleep 0.1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$wid" $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8))
    sleep 0.03
  done
  sleep 0.3  # the piece closes in on the resting pointer over a few frames
  xdotool mouseup 1
  sleep "${5:-0.6}"
}

# Asks the game to end and waits for it (up to 10 s, then leaves it to the cleanup).
stop_window() {
  kill -TERM "$game_pid" 2>/dev/null
  local i
  for ((i = 0; i < 100; i++)); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid" 2>/dev/null; game_pid=; }
}

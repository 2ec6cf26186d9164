#!/usr/bin/env bash
# Start-up time, idle CPU and peak memory of the desktop game against a small packaged puzzle game
# (quadrapassel), both in the same virtual X server, three rounds each, medians.
#
#   bench/desktop_vs_reference.sh [ROUNDS]      (default 3; the game is build/bin/voxtangle)
#
# For each program and round:
#   - window: from launch until its window is mapped (polled every 10 ms with xdotool);
#   - first frame (the game only): from launch until its first real picture is on the screen, read
#     from the wall-clock time the game logs with "first frame drawn at";
#   - idle CPU over 10 s, from per-thread nanosecond counters (/proc/PID/task/*/schedstat), in three
#     situations: the settled first screen (from 3 s after the window), the window unmapped, and a
#     level at rest (the game: PLAY pressed, its pieces in place; quadrapassel has no such screen,
#     so its settled first screen stands in);
#   - peak resident memory (VmHWM): on the settled first screen, and for the game again after
#     level 1 has been played to its end with the mouse (quadrapassel: at the end of its round).
# Goals for the game, as ratios to the reference: idle CPU <= 1x in each situation, first frame
# <= 0.5x the reference's window time, peak RSS <= 0.8x.
# Installs quadrapassel with apt-get if it is missing (needs root).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
game=$here/build/bin/voxtangle
levels=$here/build/bin/voxtangle-levels

if [ -z "${VT_IN_XVFB:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null || { echo "needs $tool"; exit 1; }
  done
  if ! [ -x /usr/games/quadrapassel ] && ! command -v quadrapassel >/dev/null; then
    echo "installing the reference game (quadrapassel)"
    apt-get install -y -qq quadrapassel >/dev/null || { echo "cannot install quadrapassel"; exit 1; }
  fi
  VT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi

reference=$(command -v quadrapassel || echo /usr/games/quadrapassel)
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
idle_seconds=10

now() { date +%s.%N; }
# Nanoseconds every thread of the process has run so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
idle_cpu() {  # pid: seconds of CPU over the idle stretch
  local c0 c1
  c0=$(cpu_ns "$1")
  sleep "$idle_seconds"
  c1=$(cpu_ns "$1")
  awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'
}
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

launch() {  # name command...: sets pid, wid, t0, t1
  local name=$1; shift
  wid=
  t0=$(now)
  HOME=$work/home-$name "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  for ((i = 0; i < 3000; i++)); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  t1=$(now)
  if [ -z "$wid" ]; then
    echo "$name: no window; its output:" >&2
    tail -5 "$work/$name.out" >&2
    exit 1
  fi
}

unmapped_cpu() {  # seconds of CPU with the window unmapped
  xdotool windowunmap "$wid"
  sleep 1
  idle_cpu "$pid"
  xdotool windowmap "$wid"
  sleep 1
}

stop() {
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

# A press, a drag in small steps, a release: the way a player moves a piece.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  xdotool mousemove --window "$wid" "$x0" "$y0" mousedown 1
  sleep 0.1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$wid" $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8))
    sleep 0.03
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.6
}

moves=$("$levels" solve 0 --pixels)
[ -n "$moves" ] || { echo "no moves for level 1 from $levels"; exit 1; }

# One round of the game: "window first_frame idle unmapped level peak_start peak_level"
measure_game() {
  local data=$work/data-$1 w f idle unm lvl p0 p1 at
  mkdir -p "$data" "$work/home-game"
  launch game "$game" --data-dir "$data" --window 540x960
  w=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
  sleep 3
  at=$(grep -ho 'first frame drawn at [0-9.]*' "$data"/*.log "$work/game.out" 2>/dev/null | head -1 | awk '{print $5}')
  f=$(awk -v a="$t0" -v b="${at:-nan}" 'BEGIN { if (b == "nan") print "nan"; else printf "%.3f", b - a }')
  idle=$(idle_cpu "$pid")
  p0=$(peak_kb "$pid")
  unm=$(unmapped_cpu)
  xdotool mousemove --window "$wid" 270 750 click 1  # PLAY
  sleep 9                                            # the columns rise, the pieces fly in, the hand glides three times
  lvl=$(idle_cpu "$pid")
  while read -r word x0 y0 word2 x1 y1; do
    [ "$word" = press ] && [ "$word2" = release ] || continue
    drag "${x0%.*}" "${y0%.*}" "${x1%.*}" "${y1%.*}"
  done <<<"$moves"
  sleep 2
  p1=$(peak_kb "$pid")
  stop
  grep -qF "level unlocked progress for 1" "$data"/*.log || echo "round $1: level 1 was not finished; the figure after a level is of an unfinished one" >&2
  echo "$w $f $idle $unm $lvl $p0 $p1"
}

# One round of the reference: "window idle unmapped peak_start peak_end"
measure_reference() {
  local w idle unm p0 p1
  mkdir -p "$work/home-reference"
  launch reference "$reference"
  w=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
  sleep 3
  idle=$(idle_cpu "$pid")
  p0=$(peak_kb "$pid")
  unm=$(unmapped_cpu)
  p1=$(peak_kb "$pid")
  stop
  echo "$w $idle $unm $p0 $p1"
}

: >"$work/game.rows"
: >"$work/reference.rows"
for ((r = 1; r <= rounds; r++)); do
  measure_game "$r" >>"$work/game.rows"
  measure_reference >>"$work/reference.rows"
  echo "round $r: game $(tail -1 "$work/game.rows"); reference $(tail -1 "$work/reference.rows")"
done

# Median of column COL of FILE.
median() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

gw=$(median "$work/game.rows" 1); gf=$(median "$work/game.rows" 2)
gi=$(median "$work/game.rows" 3); gu=$(median "$work/game.rows" 4); gl=$(median "$work/game.rows" 5)
gp0=$(median "$work/game.rows" 6); gp1=$(median "$work/game.rows" 7)
rw=$(median "$work/reference.rows" 1); ri=$(median "$work/reference.rows" 2); ru=$(median "$work/reference.rows" 3)
rp0=$(median "$work/reference.rows" 4); rp1=$(median "$work/reference.rows" 5)

echo
echo "medians of $rounds rounds (CPU in seconds over ${idle_seconds} s, memory in MiB)"
awk -v gw="$gw" -v gf="$gf" -v gi="$gi" -v gu="$gu" -v gl="$gl" -v gp0="$gp0" -v gp1="$gp1" \
    -v rw="$rw" -v ri="$ri" -v ru="$ru" -v rp0="$rp0" -v rp1="$rp1" 'BEGIN {
  fmt = "%-28s %12s %12s %10s\n"
  printf fmt, "", "voxtangle", "quadrapassel", "ratio"
  printf "%-28s %12.3f %12.3f %9.2fx  (for comparison)\n", "window mapped (s)", gw, rw, gw / rw
  printf "%-28s %12.3f %12.3f %9.2fx  (goal <= 0.5x)\n", "first real frame (s)", gf, rw, gf / rw
  r = ri > 0 ? sprintf("%9.2fx", gi / ri) : "      inf"
  printf "%-28s %12.4f %12.4f %s  (goal <= 1x)\n", "idle CPU, first screen", gi, ri, r
  r = ru > 0 ? sprintf("%9.2fx", gu / ru) : "      inf"
  printf "%-28s %12.4f %12.4f %s  (goal <= 1x)\n", "idle CPU, window unmapped", gu, ru, r
  r = ri > 0 ? sprintf("%9.2fx", gl / ri) : "      inf"
  printf "%-28s %12.4f %12.4f %s  (goal <= 1x; reference: first screen)\n", "idle CPU, level at rest", gl, ri, r
  printf "%-28s %12.1f %12.1f %9.2fx  (goal <= 0.8x)\n", "peak RSS, first screen", gp0 / 1024, rp0 / 1024, gp0 / rp0
  printf "%-28s %12.1f %12.1f %9.2fx  (goal <= 0.8x; reference: end of its round)\n", "peak RSS, after a level", gp1 / 1024, rp1 / 1024, gp1 / rp1
}'

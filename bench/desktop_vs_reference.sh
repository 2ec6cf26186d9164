#!/usr/bin/env bash
# Start-up time, peak memory and idle CPU of the desktop game against a small packaged puzzle
# game (quadrapassel), both in the same virtual X server.
#
#   bench/desktop_vs_reference.sh [GAME [ARGS...]]     (default: build/bin/voxtangle)
#
# For each program: the time from launch until its window is mapped (polled every 10 ms with
# xdotool, finer than the half-second steps of "search --sync"), the CPU seconds it uses while
# idling 5 s on its first screen (from 2 s after the window appeared, so start-up work is not
# counted), and its peak resident memory (VmHWM) at the end. Goals for the game, as ratios to the
# reference: window <= 0.5x, idle CPU <= 1x, peak RSS <= 0.8x.
# Installs quadrapassel with apt-get if it is missing (needs root).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then game=("$@"); else game=("$here/build/bin/voxtangle"); fi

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
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# measure NAME COMMAND...: prints "window_s idle_cpu_s peak_rss_kb"
measure() {
  local name=$1; shift
  local t0 t1 pid wid="" c0 c1 rss
  t0=$(now)
  HOME=$work/home-$name "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  for ((i = 0; i < 3000; i++)); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  t1=$(now)
  if [ -z "$wid" ]; then
    echo "$name: no window; its output:" >&2; tail -5 "$work/$name.log" >&2
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    echo "nan nan nan"; return
  fi
  sleep 2
  c0=$(cpu_ticks "$pid")
  sleep 5
  c1=$(cpu_ticks "$pid")
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  awk -v a="$t0" -v b="$t1" -v c0="$c0" -v c1="$c1" -v hz="$ticks" -v rss="$rss" \
    'BEGIN { printf "%.3f %.2f %d\n", b - a, (c1 - c0) / hz, rss }'
}

mkdir -p "$work/home-game" "$work/home-reference" "$work/data"
# The game's own files go to a fresh folder when it takes one.
extra=()
if [ $# -eq 0 ]; then extra=(--data-dir "$work/data"); fi

read -r gw gc gr < <(measure game "${game[@]}" "${extra[@]}")
read -r rw rc rr < <(measure reference "$reference")

printf '%-22s %12s %12s %14s\n' "" "window (s)" "idle CPU (s)" "peak RSS (MB)"
printf '%-22s %12s %12s %14s\n' "voxtangle" "$gw" "$gc" "$(awk -v k="$gr" 'BEGIN{printf "%.1f", k/1024}')"
printf '%-22s %12s %12s %14s\n' "quadrapassel" "$rw" "$rc" "$(awk -v k="$rr" 'BEGIN{printf "%.1f", k/1024}')"
awk -v gw="$gw" -v rw="$rw" -v gc="$gc" -v rc="$rc" -v gr="$gr" -v rr="$rr" 'BEGIN {
  printf "ratios: window %.2fx (goal <= 0.5x), ", gw / rw
  if (rc > 0) printf "idle CPU %.2fx (goal <= 1x), ", gc / rc; else printf "idle CPU %.2f s vs 0 s (goal <= 1x), ", gc
  printf "peak RSS %.2fx (goal <= 0.8x)\n", gr / rr
}'

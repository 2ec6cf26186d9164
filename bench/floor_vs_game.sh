#!/usr/bin/env bash
# The desktop game's own costs, measured against the floor of its drawing stack: bench/floor_window
# (SDL2 and OpenGL ES 3 that open a 540x960 window and clear it, nothing of the game) and a packaged
# game from Debian (quadrapassel) where it is installed. All in one virtual X server, interleaved
# round by round, medians of ROUNDS rounds, printed as ratios.
#
#   bench/floor_vs_game.sh [ROUNDS]      (default 3; the programs are those of build/bin)
#   VT_SHOTS=DIR bench/floor_vs_game.sh   also keeps the pictures before and after each click
#
# Each round runs, one after the other:
#   floor   once with a warm shader cache (first picture, peak RSS), once with an empty one (first
#           picture), and in its loop form (--loop: clear and swap at 60 Hz) for 5 s (CPU per frame);
#           then its --shaded form (one triangle through the smallest program) warm and cold (first
#           picture, peak RSS): not a goal's measure, but what drawing anything at all costs here;
#   game    a start with a warm shader cache on a copy of a player's data folder (first picture),
#           PLAY clicked (click to answer), 5 s of a piece dragged in circles over level 1 (CPU per
#           frame, frame gaps), level 1 played to its end (peak RSS after it); a start with an empty
#           shader cache (first picture); the run (--scene run) kept going with taps for 5 s (CPU
#           per frame);
#   peer    quadrapassel: its settled first screen, its play button clicked (click to answer), peak
#           RSS a second later (skipped, and said so, when it is not installed).
# How each figure is taken:
#   - frames: bench's swap log (libvt_swap_log.so, with LD_PRELOAD) writes the wall-clock time of every
#     buffer swap of the game and the floor; frames and gaps in a stretch are counted from it;
#   - CPU: every thread of the process (the driver's rasteriser threads too) from the per-thread
#     nanosecond counters (/proc/PID/task/*/schedstat), over the stretch; the X server's share is in
#     neither program's figure;
#   - first picture: launch to the first real picture: the game's "first frame drawn at" log line (its
#     first swap is a plain clear before the renderer is ready, like the floor's only one), the floor's
#     first swap; a warm cache is one that runs of the same program, doing what a round does,
#     filled before the rounds (on a new cache the driver compiled the same draw states of level 1
#     again in the second and the third run, though the GL state was the same, and in none after:
#     the game plays that round three times), an empty one a fresh MESA_SHADER_CACHE_DIR;
#   - click to answer: the pointer rests on the button, bench/frame_watch waits until the window's
#     picture has held still for 0.5 s, xdotool clicks (press and release back to back), and
#     frame_watch times from the press reaching the X server (XInput2 raw event) to the first copy of
#     the window's pixels that differs; it reports its resolution (the longest step of its
#     copy-and-compare loop, 1-2 ms). The game: PLAY on the start screen, the whole window watched.
#     quadrapassel: its play button, its board watched (a tooltip comes up over the button);
#   - peak RSS: VmHWM. The floor's is from its single picture.
# Goals, as ratios: peak RSS above the floor <= 0.5x the peer's above the floor; CPU per frame while
# dragging <= 2.5x the floor's loop, the run <= 2x; no frame gap over 33 ms while dragging; first
# picture, warm <= 1.1x the floor's, cold <= 1.5x the floor's cold; click to answer <= 1 frame (16.7 ms).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
bin=$here/build/bin
game=$bin/voxtangle
levels=$bin/voxtangle-levels
floor=$bin/floor_window
watch=$bin/frame_watch
swaplog=$bin/libvt_swap_log.so

if [ -z "${VT_IN_XVFB:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null || { echo "needs $tool"; exit 1; }
  done
  for f in "$game" "$levels" "$floor" "$watch" "$swaplog"; do
    [ -e "$f" ] || { echo "missing $f: make build (the desktop front end and the benchmarks)"; exit 1; }
  done
  VT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi

peer=$(command -v quadrapassel 2>/dev/null || true)
[ -z "$peer" ] && [ -x /usr/games/quadrapassel ] && peer=/usr/games/quadrapassel
[ -z "$peer" ] && echo "quadrapassel is not installed: the figures against it are left out (apt-get install quadrapassel)"

work=$(mktemp -d)
pid=
chain=
trap '[ -n "$chain" ] && kill "$chain" 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
warm_cache=$work/cache-warm
stretch=5

now() { date +%s.%N; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan") print "nan"; else printf "%.4f", a - b }'; }

# launch NAME CACHE_DIR PRELOAD(yes|no) command...: sets pid, wid, t0; the swap log is $work/NAME.swaps.
launch() {
  local name=$1 cache=$2 preload=$3 i
  shift 3
  wid=
  mkdir -p "$work/home-$name" "$cache"
  : >"$work/$name.swaps"
  t0=$(now)
  if [ "$preload" = yes ]; then
    HOME=$work/home-$name MESA_SHADER_CACHE_DIR=$cache VT_SWAP_LOG=$work/$name.swaps LD_PRELOAD=$swaplog \
      "$@" >"$work/$name.out" 2>&1 &
  else
    HOME=$work/home-$name MESA_SHADER_CACHE_DIR=$cache "$@" >"$work/$name.out" 2>&1 &
  fi
  pid=$!
  for ((i = 0; i < 3000; i++)); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ -z "$wid" ]; then
    echo "$name: no window; its output:" >&2
    tail -5 "$work/$name.out" >&2
    exit 1
  fi
}

stop() {
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

# Seconds from the launch to the Nth swap (waits up to 10 s for it).
nth_swap() {
  local n=$1 i
  for ((i = 0; i < 1000; i++)); do
    [ "$(wc -l <"$2")" -ge "$n" ] && break
    sleep 0.01
  done
  sed -n "${n}p" "$2" | awk -v a="$t0" '{ printf "%.4f", $1 - a } END { if (NR == 0) print "nan" }'
}

# Seconds from the launch to the game's first real picture, from its log line.
game_first_picture() {
  local data=$1 at i
  for ((i = 0; i < 1000; i++)); do
    # The data folder is a copy: its log holds the lines of the start that made it, before t0.
    at=$(grep -ho 'first frame drawn at [0-9.]*' "$data"/*.log "$work/game.out" 2>/dev/null |
      awk -v a="$t0" '$5 >= a { print $5; exit }')
    [ -n "$at" ] && break
    sleep 0.01
  done
  awk -v a="$t0" -v b="${at:-nan}" 'BEGIN { if (b == "nan") print "nan"; else printf "%.4f", b - a }'
}

# stretch_begin / stretch_end SWAPS: "ms_of_cpu_per_frame frames_per_second longest_gap_ms gaps_over_25ms gaps_over_33ms"
stretch_begin() { c0=$(cpu_ns "$pid"); s0=$(now); }
stretch_end() {
  local c1 s1
  c1=$(cpu_ns "$pid"); s1=$(now)
  awk -v a="$s0" -v b="$s1" -v c="$((c1 - c0))" '
    $1 >= a && $1 <= b { if (n > 0) { g = ($1 - last) * 1000; if (g > max) max = g; if (g > 25) o25++; if (g > 33) o33++ } last = $1; n++ }
    END { if (n == 0) { print "nan 0 nan 0 0"; exit }
          printf "%.3f %.1f %.1f %d %d\n", c / 1e6 / n, n / (b - a), max, o25, o33 }' "$1"
}

# Click at window pixel (x, y) once its picture holds still: "milliseconds_to_the_changed_picture
# resolution_ms". REGION (WxH+X+Y), when given, is the part of the window watched; with VT_SHOTS set,
# the pictures before and after go to $VT_SHOTS/click-NAME-{before,after}.ppm.
click_answer() {
  local x=$1 y=$2 out=$work/watch.out i
  local region=()
  [ -n "${3:-}" ] && region=(--region "$3")
  [ -n "${VT_SHOTS:-}" ] && mkdir -p "$VT_SHOTS" && region+=(--save "$VT_SHOTS/click-$4")
  xdotool mousemove --window "$wid" "$x" "$y"
  sleep 0.3
  "$watch" "$wid" --timeout 3 "${region[@]}" >"$out" 2>&1 &
  local w=$!
  for ((i = 0; i < 1100; i++)); do
    grep -q ready "$out" && break
    kill -0 "$w" 2>/dev/null || break
    sleep 0.01
  done
  if ! grep -q ready "$out"; then
    wait "$w" 2>/dev/null
    echo "frame_watch: $(cat "$out")" >&2
    echo "nan nan"
    return
  fi
  xdotool click 1
  wait "$w" 2>/dev/null
  awk '/^answer_ms/ { print $2, $4; found = 1 } END { if (!found) print "nan nan" }' "$out"
  awk '/^answer_ms/ { printf "  click: %s ms, the pixels from (%s, %s) to (%s, %s) changed\n", $2, $8, $9, $10, $11 }' "$out" >&2
  grep -v '^ready\|^answer_ms' "$out" >&2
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

# The arguments of one xdotool call that holds the piece at (x0, y0), carries it to the board and
# round in circles there for SECONDS, a move every 8 ms, then brings it back and lets go.
circle_chain() {
  local x0=$1 y0=$2 seconds=$3
  awk -v w="$wid" -v x0="$x0" -v y0="$y0" -v s="$seconds" 'BEGIN {
    cx = 270; cy = 420; r = 90; n = int(s / 0.008)
    printf "mousemove --window %s %d %d mousedown 1 sleep 0.1", w, x0, y0
    for (i = 1; i <= 10; i++) printf " mousemove --window %s %d %d sleep 0.02", w, x0 + (cx + r - x0) * i / 10, y0 + (cy - y0) * i / 10
    for (i = 0; i < n; i++) { a = i * 0.008 * 2 * 3.14159265 / 1.5; printf " mousemove --window %s %d %d sleep 0.008", w, cx + r * cos(a), cy + r * sin(a) }
    printf " mousemove --window %s %d %d sleep 0.2 mouseup 1\n", w, x0, y0
  }'
}

# Taps that keep the run going: the first sends the block along the strip, the second a quarter of a
# second later turns it back, then one every half second, so that it swings about its first tile.
tap_chain() {
  awk -v w="$wid" -v s="$1" 'BEGIN {
    printf "mousemove --window %s 270 700 click 1 sleep 0.25", w
    for (t = 0.25; t < s; t += 0.5) printf " click 1 sleep 0.5"
    printf "\n"
  }'
}

moves=$("$levels" solve 0 --pixels)
[ -n "$moves" ] || { echo "no moves for level 1 from $levels"; exit 1; }
first_move=$(awk '$1 == "press" { printf "%d %d\n", $2, $3; exit }' <<<"$moves")

# The moves that finish level 1, then a moment for the level-end panel.
play_moves() {
  while read -r word x0 y0 word2 x1 y1; do
    [ "$word" = press ] && [ "$word2" = release ] || continue
    drag "${x0%.*}" "${y0%.*}" "${x1%.*}" "${y1%.*}"
  done <<<"$moves"
  sleep 2
}

# Level 1 as a round plays it: PLAY, a piece carried round in circles for SECONDS, the level's moves.
play_level() {
  xdotool mousemove --window "$wid" 270 750 click 1
  sleep 9  # the columns rise, the pieces fly in, the hint hand glides
  # shellcheck disable=SC2046  # the chain is words for xdotool
  xdotool $(circle_chain $first_move "$1") &
  chain=$!
  wait "$chain"; chain=
  sleep 1
  play_moves
}

# Before the rounds: the warm shader cache gets what the floor and the game compile in a round (the
# start screen, level 1 to its end, the run), and a player's data folder is made by one start, to be
# copied for each run.
launch floor "$warm_cache" no "$floor"
sleep 1; stop
launch floor "$warm_cache" no "$floor" --shaded
sleep 1; stop
for _ in 1 2 3; do
  rm -rf "$work/data-prime"
  launch game "$warm_cache" no "$game" --data-dir "$work/data-prime" --window 540x960
  sleep 3; play_level 2; stop
done
launch game "$warm_cache" no "$game" --data-dir "$work/data-prime" --window 540x960 --scene run
sleep 3
# shellcheck disable=SC2046
xdotool $(tap_chain 3); stop
launch game "$warm_cache" no "$game" --data-dir "$work/data-template" --window 540x960
sleep 2; stop
echo "shader cache after priming: $(du -sk "$warm_cache" | cut -f1) KiB"

# One round of the floor: "first_warm first_cold peak_kb loop_cpu_ms loop_fps shaded_warm shaded_cold shaded_peak_kb"
measure_floor() {
  local fw fc peak loop sw sc speak
  launch floor "$warm_cache" yes "$floor"
  fw=$(nth_swap 1 "$work/floor.swaps")
  sleep 1
  peak=$(peak_kb "$pid")
  stop
  launch floor "$work/cache-cold-floor-$1" yes "$floor"
  fc=$(nth_swap 1 "$work/floor.swaps")
  sleep 0.5
  stop
  launch floor "$warm_cache" yes "$floor" --loop
  sleep 1
  stretch_begin; sleep "$stretch"; loop=$(stretch_end "$work/floor.swaps")
  stop
  launch floor "$warm_cache" yes "$floor" --shaded
  sw=$(nth_swap 1 "$work/floor.swaps")
  sleep 1
  speak=$(peak_kb "$pid")
  stop
  launch floor "$work/cache-cold-shaded-$1" yes "$floor" --shaded
  sc=$(nth_swap 1 "$work/floor.swaps")
  sleep 0.5
  stop
  echo "$fw $fc $peak $(awk '{print $1, $2}' <<<"$loop") $sw $sc $speak"
}

# One round of the game:
# "first_warm first_cold click_ms click_res peak_kb drag_cpu drag_fps drag_gap_max drag_over25 drag_over33 run_cpu run_fps"
measure_game() {
  local data=$work/data-$1 fw fc click peak dragf runf
  cp -a "$work/data-template" "$data"
  launch game "$warm_cache" yes "$game" --data-dir "$data" --window 540x960
  fw=$(game_first_picture "$data")
  sleep 5  # the sign-in notice comes and goes
  click=$(click_answer 270 750 "" "game-$1")  # PLAY
  sleep 9                        # as play_level, with the stretch measured while the piece circles
  # shellcheck disable=SC2046  # the chain is words for xdotool
  xdotool $(circle_chain $first_move $((stretch + 2))) &
  chain=$!
  sleep 1
  stretch_begin; sleep "$stretch"; dragf=$(stretch_end "$work/game.swaps")
  wait "$chain"; chain=
  sleep 1
  play_moves
  peak=$(peak_kb "$pid")
  stop
  grep -qF "level unlocked progress for 1" "$data"/*.log ||
    echo "round $1: level 1 was not finished; the peak after a level is of an unfinished one" >&2

  rm -rf "$data"; cp -a "$work/data-template" "$data"
  launch game "$work/cache-cold-game-$1" yes "$game" --data-dir "$data" --window 540x960
  fc=$(game_first_picture "$data")
  sleep 0.5
  stop

  rm -rf "$data"; cp -a "$work/data-template" "$data"
  launch game "$warm_cache" yes "$game" --data-dir "$data" --window 540x960 --scene run
  sleep 3  # the strip is built and rises
  # shellcheck disable=SC2046
  xdotool $(tap_chain $((stretch + 2))) &
  chain=$!
  sleep 0.5
  stretch_begin; sleep "$stretch"; runf=$(stretch_end "$work/game.swaps")
  wait "$chain"; chain=
  grep -qF "run: lost" "$data"/*.log && echo "round $1: the run was lost while it was measured" >&2
  stop
  rm -rf "$data"
  echo "$fw $fc $click $peak $dragf $(awk '{print $1, $2}' <<<"$runf")"
}

# One round of the peer: "click_ms click_res peak_kb"
measure_peer() {
  local r=$1 click peak w h
  launch peer "$work/cache-peer" no "$peer"
  sleep 3
  read -r w h < <(xdotool getwindowgeometry "$wid" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
  # Its play button, bottom right. The board on the left is watched: the button's tooltip, which
  # comes up while the pointer waits over it, would be the first change elsewhere.
  click=$(click_answer $((w - 103)) $((h - 75)) 270x500+65+60 "peer-$r")
  sleep 1
  peak=$(peak_kb "$pid")
  stop
  echo "$click $peak"
}

: >"$work/floor.rows"; : >"$work/game.rows"; : >"$work/peer.rows"
for ((r = 1; r <= rounds; r++)); do
  measure_floor "$r" >>"$work/floor.rows"
  measure_game "$r" >>"$work/game.rows"
  [ -n "$peer" ] && measure_peer "$r" >>"$work/peer.rows"
  echo "round $r: floor $(tail -1 "$work/floor.rows"); game $(tail -1 "$work/game.rows")${peer:+; peer $(tail -1 "$work/peer.rows")}"
done

# Median of column COL of FILE.
median() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maxcol() { awk -v c="$2" 'NR == 1 || $c > m { m = $c } END { print (NR ? m : "nan") }' "$1"; }

ffw=$(median "$work/floor.rows" 1); ffc=$(median "$work/floor.rows" 2); fpk=$(median "$work/floor.rows" 3)
fcpu=$(median "$work/floor.rows" 4); ffps=$(median "$work/floor.rows" 5)
fsw=$(median "$work/floor.rows" 6); fsc=$(median "$work/floor.rows" 7); fspk=$(median "$work/floor.rows" 8)
gfw=$(median "$work/game.rows" 1); gfc=$(median "$work/game.rows" 2)
gclick=$(median "$work/game.rows" 3); gres=$(maxcol "$work/game.rows" 4); gpk=$(median "$work/game.rows" 5)
gdcpu=$(median "$work/game.rows" 6); gdfps=$(median "$work/game.rows" 7); gdgap=$(maxcol "$work/game.rows" 8)
gd25=$(maxcol "$work/game.rows" 9); gd33=$(maxcol "$work/game.rows" 10)
grcpu=$(median "$work/game.rows" 11); grfps=$(median "$work/game.rows" 12)
pclick=$(median "$work/peer.rows" 1); pres=$(maxcol "$work/peer.rows" 2); ppk=$(median "$work/peer.rows" 3)

echo
echo "medians of $rounds rounds (frame gaps: the worst round; memory in MiB)"
awk -v ffw="$ffw" -v ffc="$ffc" -v fpk="$fpk" -v fcpu="$fcpu" -v ffps="$ffps" \
    -v gfw="$gfw" -v gfc="$gfc" -v gclick="$gclick" -v gres="$gres" -v gpk="$gpk" \
    -v gdcpu="$gdcpu" -v gdfps="$gdfps" -v gdgap="$gdgap" -v gd25="$gd25" -v gd33="$gd33" \
    -v grcpu="$grcpu" -v grfps="$grfps" -v pclick="$pclick" -v pres="$pres" -v ppk="$ppk" \
    -v fsw="$fsw" -v fsc="$fsc" -v fspk="$fspk" 'BEGIN {
  fmt = "%-36s %12s %12s %12s %9s  %s\n"
  printf fmt, "", "game", "floor", "quadrapassel", "ratio", "goal"
  peer = ppk != "nan"
  printf fmt, "peak RSS", sprintf("%.1f", gpk / 1024), sprintf("%.1f", fpk / 1024), peer ? sprintf("%.1f", ppk / 1024) : "-", "", ""
  ratio = peer && ppk > fpk ? sprintf("%.2fx", (gpk - fpk) / (ppk - fpk)) : "-"
  printf fmt, "peak RSS above the floor", sprintf("%.1f", (gpk - fpk) / 1024), "0", peer ? sprintf("%.1f", (ppk - fpk) / 1024) : "-", ratio, "<= 0.5x the peer"
  printf fmt, "CPU per frame, dragging (ms)", sprintf("%.2f", gdcpu), sprintf("%.2f", fcpu), "", sprintf("%.2fx", gdcpu / fcpu), "<= 2.5x the floor loop"
  printf fmt, "  frames per second, dragging", sprintf("%.1f", gdfps), sprintf("%.1f", ffps), "", "", ""
  printf fmt, "  longest frame gap, dragging (ms)", sprintf("%.1f", gdgap), "", "", "", "<= 33 ms"
  printf fmt, "  gaps over 25 / 33 ms in 5 s", sprintf("%d / %d", gd25, gd33), "", "", "", "none over 33 ms"
  printf fmt, "CPU per frame, the run (ms)", sprintf("%.2f", grcpu), sprintf("%.2f", fcpu), "", sprintf("%.2fx", grcpu / fcpu), "<= 2x the floor loop"
  printf fmt, "  frames per second, the run", sprintf("%.1f", grfps), sprintf("%.1f", ffps), "", "", ""
  printf fmt, "first picture, warm cache (s)", sprintf("%.3f", gfw), sprintf("%.3f", ffw), "", sprintf("%.2fx", gfw / ffw), "<= 1.1x the floor"
  printf fmt, "first picture, empty cache (s)", sprintf("%.3f", gfc), sprintf("%.3f", ffc), "", sprintf("%.2fx", gfc / ffc), "<= 1.5x the floor, cold"
  printf fmt, "click to answer (ms)", sprintf("%.1f", gclick), "", peer ? sprintf("%.1f", pclick) : "-", sprintf("%.2f fr", gclick / (1000 / 60)), "<= 1 frame"
  printf "click resolution: within %.2f ms (game), %s ms (quadrapassel)\n", gres, peer ? sprintf("%.2f", pres) : "-"
  printf "the floor with one shaded triangle (floor_window --shaded): first picture %.3f s warm (%.2fx the floor), %.3f s cold (%.2fx), peak RSS %.1f MiB, %.1f above the floor%s\n",
    fsw, fsw / ffw, fsc, fsc / ffc, fspk / 1024, (fspk - fpk) / 1024, (peer && ppk > fpk) ? sprintf(" (%.2fx the peer'"'"'s)", (fspk - fpk) / (ppk - fpk)) : ""
}'

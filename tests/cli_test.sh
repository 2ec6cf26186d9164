#!/usr/bin/env bash
# The command line as a user meets it: help, version, bad options, a headless run that ends with
# the back key, the same script and seed giving the same log twice, and the level tool checking and
# rebuilding the levels.
# $1: the folder of the executables, $2: the source folder.
. "$(dirname "$0")/script_checks.sh"

"$bin/voxtangle" --help >"$tmp/help" 2>&1; rc=$?
check "--help exits 0 and lists --headless" "[ $rc -eq 0 ] && grep -q -- '--headless' '$tmp/help'"
"$bin/voxtangle" --version >"$tmp/version" 2>&1; rc=$?
check "--version exits 0" "[ $rc -eq 0 ] && grep -q '^voxtangle ' '$tmp/version'"
"$bin/voxtangle" --no-such-option >"$tmp/bad" 2>&1; rc=$?
check "an unknown option exits 2 and points to --help" "[ $rc -eq 2 ] && grep -q -- '--help' '$tmp/bad'"

timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin/voxtangle" --data-dir "$tmp/nodisplay" >"$tmp/nodisplay.out" 2>&1; rc=$?
check "without a display the game says so in one plain line and exits 1" \
  "[ $rc -eq 1 ] && [ \"\$(cat '$tmp/nodisplay.out')\" = 'no display: use --headless' ]" || cat "$tmp/nodisplay.out"
check "without a display nothing is written to the data folder" "[ ! -e '$tmp/nodisplay' ]"

printf '30 key back\n' >"$tmp/back.txt"
"$bin/voxtangle" --headless --data-dir "$tmp/d1" --script "$tmp/back.txt" --seconds 20 2>"$tmp/run1.log"; rc=$?
check "the back key on the start screen ends a headless run with status 0" \
  "[ $rc -eq 0 ] && grep -q 'GameController Start()' '$tmp/run1.log' && grep -q 'headless run ended after 30 frames' '$tmp/run1.log'"

printf '10 widget playButton\n200 key back\n300 key back\n' >"$tmp/play.txt"
for n in 1 2; do
  "$bin/voxtangle" --headless --data-dir "$tmp/det$n" --script "$tmp/play.txt" --seed 5 --seconds 8 2>"$tmp/det$n.log"
done
# Account ids are random per data folder; everything else must match line for line.
for n in 1 2; do sed -E 's/[0-9a-f]{28}/<user id>/g' "$tmp/det$n.log" >"$tmp/det$n.norm"; done
check "the same script and seed give the same log" \
  "cmp -s '$tmp/det1.norm' '$tmp/det2.norm' && grep -q 'getting values for level 0' '$tmp/det1.log' && grep -q 'welcome back user -> <user id>' '$tmp/det1.norm'"

# Level 0 played from the command line with the level tool's script, then progress restored.
"$bin/voxtangle-levels" solve 0 --script >"$tmp/solve0.txt"
"$bin/voxtangle" --headless --data-dir "$tmp/story" --script "$tmp/solve0.txt" --seconds 30 2>"$tmp/story.log"; rc=$?
check "the solve script completes level 0" \
  "[ $rc -eq 0 ] && grep -q 'level unlocked progress for 1 -> True' '$tmp/story.log'"
# The streak counts the day given with --date: solved on 2026-12-22, the stats file says so.
"$bin/voxtangle" --headless --data-dir "$tmp/dated" --script "$tmp/solve0.txt" --seconds 30 --date 2026-12-22 2>/dev/null
check "a solve is recorded on the --date day in stats.json" \
  "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); sys.exit(0 if d[\"days\"] == [20809] and d[\"levels\"][\"0\"][\"solves\"] == 1 else 1)' '$tmp/dated/stats.json'"
"$bin/voxtangle" --headless --date 2026-02-30 >"$tmp/baddate" 2>&1; rc=$?
check "a date that does not exist exits 2" "[ $rc -eq 2 ] && grep -q -- '--date needs a date' '$tmp/baddate'"
printf '10 widget playButton\n' >"$tmp/next.txt"
"$bin/voxtangle" --headless --data-dir "$tmp/story" --script "$tmp/next.txt" --seconds 1 2>"$tmp/story2.log"
check "the next run starts at level 2 on the label" "grep -q 'getting values for level 1' '$tmp/story2.log'"

# The level tool's check on the shipped set, on a folder that breaks it, and generate rebuilding it.
"$bin/voxtangle-levels" check --summary --plot "$tmp/curve.png" >"$tmp/check.out" 2>&1; rc=$?
check "check passes the shipped levels and prints the summary of every hundred" \
  "[ $rc -eq 0 ] && grep -q '^900-999 ' '$tmp/check.out' && grep -q '1000 files, 1000 solvable, 1000 unique, 0 failures' '$tmp/check.out'"
check "check --plot writes a PNG" "[ \"\$(head -c 4 '$tmp/curve.png' | tail -c 3)\" = PNG ]"
mkdir -p "$tmp/badlevels"
cp "$2/data/Levels/level0.txt" "$2/data/Levels/level2.txt" "$tmp/badlevels/"
cp "$2/data/Levels/level0.txt" "$tmp/badlevels/level3.txt"
echo "notes" >"$tmp/badlevels/README.md"
"$bin/voxtangle-levels" check "$tmp/badlevels" >"$tmp/badlevels.out" 2>&1; rc=$?
check "check names a gap, a copy and a stray file, and exits 1" \
  "[ $rc -eq 1 ] && grep -q 'level1 missing' '$tmp/badlevels.out' && grep -q '^level3: alike level0' '$tmp/badlevels.out' && grep -q '^README.md: not a level file' '$tmp/badlevels.out'"
"$bin/voxtangle-levels" generate --count 3 --jobs 2 --out "$tmp/gen" >"$tmp/gen.out" 2>&1; rc=$?
same=yes
for k in 0 1 2; do cmp -s "$tmp/gen/level$k.txt" "$2/data/Levels/level$k.txt" || same=no; done
check "generate rebuilds the first shipped levels and tells how far it got" \
  "[ $rc -eq 0 ] && [ $same = yes ] && grep -q 'generated 3/3 levels' '$tmp/gen.out'"

exit $fail

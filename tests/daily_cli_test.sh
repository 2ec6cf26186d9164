#!/usr/bin/env bash
# The built-in daily and weekly puzzles from the command line: the level tool prints and solves the
# puzzle of a date, and the game started with that --date plays the very same text from its buttons.
# $1: the folder of the executables, $2: the source folder.
. "$(dirname "$0")/script_checks.sh"
day=2026-12-23

for kind in daily weekly; do
  "$bin/voxtangle-levels" "$kind" --date "$day" >"$tmp/$kind.txt" 2>&1; rc=$?
  check "$kind --date prints the puzzle and a solution" \
    "[ $rc -eq 0 ] && grep -q '^# $kind $day' '$tmp/$kind.txt' && grep -q '^entry 0 ' '$tmp/$kind.txt'"
  # The level text is the 11 lines after the heading.
  sed -n '2,12p' "$tmp/$kind.txt" | tr '\n' ' ' | sed 's/ *$//' >"$tmp/$kind.level"
  "$bin/voxtangle-levels" "$kind" --date "$day" --script >"$tmp/$kind.script"
  "$bin/voxtangle" --headless --data-dir "$tmp/data" --date "$day" --script "$tmp/$kind.script" --seconds 12 \
    2>"$tmp/$kind.log"; rc=$?
  check "the $kind button plays the puzzle of --date" \
    "[ $rc -eq 0 ] && grep -q 'Remote data loaded and ready.' '$tmp/$kind.log' && grep -qF \"\$(cat '$tmp/$kind.level')\" '$tmp/$kind.log'"
done
check "the daily and weekly puzzles differ" "! cmp -s '$tmp/daily.level' '$tmp/weekly.level'"
"$bin/voxtangle-levels" daily --date 2026-02-30 >"$tmp/bad" 2>&1; rc=$?
check "an impossible date exits 2" "[ $rc -eq 2 ] && grep -q -- '--date' '$tmp/bad'"
"$bin/voxtangle" --headless --date tomorrow >"$tmp/bad" 2>&1; rc=$?
check "the game refuses a date it cannot read" "[ $rc -eq 2 ] && grep -q -- '--date' '$tmp/bad'"

exit $fail

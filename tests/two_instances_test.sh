#!/usr/bin/env bash
# Two games on one data folder: the second one says the game is already running and leaves the folder
# alone; once the first has ended the folder is free again. Leftovers of an interrupted write are
# removed when a game starts.
# $1: the folder of the executables.
set -u
bin="$1"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
tmp=$(mktemp -d)
first=""
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$tmp"' EXIT

data="$tmp/data"
# Long enough to outlast the checks below; it is killed at the end.
"$bin/voxtangle" --headless --data-dir "$data" --seconds 100000 2>"$tmp/first.log" &
first=$!
for _ in $(seq 100); do grep -q 'GameController Start()' "$tmp/first.log" 2>/dev/null && break; sleep 0.05; done
check "the first game is running" "kill -0 $first"
key_before=$(sha256sum "$data/settings.key" | cut -d' ' -f1)

"$bin/voxtangle" --headless --data-dir "$data" --seconds 1 >"$tmp/second.out" 2>&1; rc=$?
check "a second game on the same folder exits 3" "[ $rc -eq 3 ]"
check "and says why" "grep -q 'the game is already running with the data folder' '$tmp/second.out'"
check "and touches nothing in the folder" \
  "[ \"\$(sha256sum '$data/settings.key' | cut -d' ' -f1)\" = '$key_before' ] && ! grep -q 'GameController' '$tmp/second.out'"

printf '60 widget playButton\n' >"$tmp/play.txt"
"$bin/voxtangle" --headless --data-dir "$data" --copy-data --script "$tmp/play.txt" --frames 120 >"$tmp/copy.out" 2>&1; rc=$?
copy=$(sed -n 's/.*playing on a copy of .* in \(.*\)$/\1/p' "$tmp/copy.out")
check "a headless run on a copy of the folder runs beside it" \
  "[ $rc -eq 0 ] && [ -n '$copy' ] && grep -q 'level: 0' '$tmp/copy.out'"
check "and leaves the folder as it was and removes its copy" \
  "[ \"\$(sha256sum '$data/settings.key' | cut -d' ' -f1)\" = '$key_before' ] && [ ! -e '$data/settings.bin' ] && [ ! -e '$copy' ]"

"$bin/voxtangle" --headless --data-dir "$tmp/other" --seconds 1 >"$tmp/other.out" 2>&1; rc=$?
check "a game on another folder runs alongside" "[ $rc -eq 0 ]"

kill -9 "$first"; wait "$first" 2>/dev/null; first=""
touch "$data/settings.bin.tmp-0123456789abcdef" "$data/keep.tmp-1"
"$bin/voxtangle" --headless --data-dir "$data" --seconds 1 2>"$tmp/third.log"; rc=$?
check "after the first one is killed the folder is free" "[ $rc -eq 0 ] && grep -q 'GameController Start()' '$tmp/third.log'"
check "a temporary file left by an interrupted write is removed at start" \
  "[ ! -e '$data/settings.bin.tmp-0123456789abcdef' ] && [ -e '$data/keep.tmp-1' ] && grep -q 'removed 1 temporary file' '$tmp/third.log'"

exit $fail

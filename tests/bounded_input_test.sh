#!/usr/bin/env bash
# Inputs the game and the level tools must refuse quickly with one clear line, never by hanging,
# growing without bound or overflowing: devices, folders and oversized files given as inputs,
# numbers out of range, level indices past the last one.
# $1: the folder of the executables.
. "$(dirname "$0")/script_checks.sh"
run() { timeout 20 "$@" >"$tmp/out" 2>&1; echo $?; }

rc=$(run "$bin/voxtangle" --headless --data-dir "$tmp/d" --script /dev/zero --seconds 1)
check "--script /dev/zero is refused with exit 2" "[ $rc -eq 2 ] && grep -q 'not a regular file' '$tmp/out'"
rc=$(run "$bin/voxtangle" --headless --data-dir "$tmp/d" --script "$tmp" --seconds 1)
check "--script given a folder is refused with exit 2" "[ $rc -eq 2 ] && grep -q 'is a folder' '$tmp/out'"
truncate -s 17M "$tmp/huge.txt"
rc=$(run "$bin/voxtangle" --headless --data-dir "$tmp/d" --script "$tmp/huge.txt" --seconds 1)
check "an oversized script is refused with exit 2" "[ $rc -eq 2 ] && grep -q 'larger than' '$tmp/out'"
for bad in inf 1e300 0x1p3 ' 1' 200000000000000000; do
  rc=$(run "$bin/voxtangle" --headless --data-dir "$tmp/d" --seconds "$bad")
  check "--seconds '$bad' is refused with exit 2" "[ $rc -eq 2 ] && grep -q -- '--seconds needs' '$tmp/out'"
done

rc=$(run "$bin/voxtangle-levels" solve /dev/zero)
check "solve /dev/zero ends with exit 1 and says why" "[ $rc -eq 1 ] && grep -q 'not a regular file' '$tmp/out'"
{ for _ in $(seq 10); do echo 0000000000; done; echo 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0; } >"$tmp/many.txt"
rc=$(run "$bin/voxtangle-levels" solve "$tmp/many.txt")
check "solve refuses a 16-piece list at once" "[ $rc -eq 1 ] && grep -q '16 pieces, more than' '$tmp/out'"
rc=$(run "$bin/voxtangle-levels" generate --from 2147483646 --count 3 --seed 1 --out "$tmp/gen")
check "generate past the last level index is refused with exit 2 and writes nothing" \
  "[ $rc -eq 2 ] && grep -q 'goes past the last level index' '$tmp/out' && [ -z \"\$(ls -A '$tmp/gen' 2>/dev/null)\" ]"
rc=$(run "$bin/voxtangle-levels" generate --from 5 --count x --seed 1 --out "$tmp/gen")
check "generate --count x is refused with exit 2" "[ $rc -eq 2 ] && grep -q -- '--count needs' '$tmp/out'"
if [ -x "$bin/vt-desktop-demo" ]; then  # not in every build
  for bad in "--window axb" "--frames 1e3" "--screenshot-frame -1"; do
    rc=$(run "$bin/vt-desktop-demo" $bad)
    check "the demo refuses $bad with exit 2" "[ $rc -eq 2 ] && grep -q -- '${bad%% *} needs' '$tmp/out'"
  done
fi
rc=$(run "$bin/voxtangle-levels" check /proc)
check "check /proc ends at once: none of its files is a level text" "[ $rc -eq 1 ] && grep -q ' 0 solvable' '$tmp/out' && grep -q 'no level files' '$tmp/out'"

exit $fail

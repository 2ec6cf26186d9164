#!/usr/bin/env bash
# The game on a disk that is full: a first run and a completion on a full disk lose nothing that was
# saved before, leave no temporary files and end normally; once there is room again, the progress the
# failed save held reaches the disk at the end of the run; a folder gone read-only keeps its files and
# says so. Runs on a small tmpfs in a mount namespace
# of its own; where no tmpfs can be mounted it is skipped with a message.
# $1: the folder of the executables.
set -u
bin="$1"
if [ -z "${VT_IN_MOUNT_NS:-}" ]; then
  if unshare -rm true 2>/dev/null; then VT_IN_MOUNT_NS=1 exec unshare -rm bash "$0" "$@"; fi
  if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then VT_IN_MOUNT_NS=1 exec unshare -m bash "$0" "$@"; fi
  echo "skipped: no tmpfs can be mounted here (no user or mount namespaces)"
  exit 77
fi
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
tmp=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill -9 "$game" 2>/dev/null; umount "$tmp/disk" 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir "$tmp/disk"
if ! mount -t tmpfs -o size=512k tmpfs "$tmp/disk" 2>/dev/null; then
  echo "skipped: mounting a tmpfs failed"
  exit 77
fi
fill() { dd if=/dev/zero of="$tmp/disk/filler" bs=4k 2>/dev/null; true; }
data="$tmp/disk/data"
"$bin/voxtangle-levels" solve 0 --script >"$tmp/level0.txt"
"$bin/voxtangle-levels" solve 1 --script >"$tmp/level1.txt"
printf '60 widget playButton\n' >"$tmp/play.txt"
leftovers() { find "$data" -name '*.tmp-*' | wc -l; }

# A first run on a full disk: nothing can be kept, but the game plays, says why and ends normally.
fill
"$bin/voxtangle" --headless --data-dir "$data" --script "$tmp/level0.txt" --frames 900 >"$tmp/first.out" 2>&1; rc=$?
check "a first run on a full disk ends normally" "[ $rc -eq 0 ] && grep -q 'headless run ended' '$tmp/first.out'"
check "and says on stderr that the settings were not saved" "grep -q 'stored settings not saved' '$tmp/first.out'"
check "and leaves no temporary files" "[ \$(leftovers) -eq 0 ]"
rm -f "$tmp/disk/filler" && rm -rf "$data"

# Progress saved with room on the disk: level 0 done.
"$bin/voxtangle" --headless --data-dir "$data" --script "$tmp/level0.txt" --frames 900 >"$tmp/saved.out" 2>&1
check "with room, completing level 0 is saved" "! grep -q 'not saved' '$tmp/saved.out'"
before=$(sha256sum "$data/settings.bin" | cut -d' ' -f1)

# Level 1 completed on a full disk, in a run that goes on; the disk gets room again before it ends.
fill
"$bin/voxtangle" --headless --data-dir "$data" --script "$tmp/level1.txt" --frames 6000000 >"$tmp/full.out" 2>&1 &
game=$!
for _ in $(seq 400); do grep -q 'stored settings not saved' "$tmp/full.out" && break; sleep 0.05; done
check "the completion's save on a full disk fails and is logged" "grep -q 'No space left on device' '$tmp/full.out'"
check "and the saved file is the old one, whole" \
  "[ \"\$(sha256sum '$data/settings.bin' | cut -d' ' -f1)\" = '$before' ] && [ \$(leftovers) -eq 0 ]"
rm -f "$tmp/disk/filler"
kill -TERM "$game"; wait "$game"; rc=$?; game=""
check "stopped, the run ends normally" "[ $rc -eq 0 ]"
check "and its last save reaches the disk" "grep -q 'saved again after an earlier failure' '$tmp/full.out'"
"$bin/voxtangle" --headless --data-dir "$data" --script "$tmp/play.txt" --frames 120 >"$tmp/next.out" 2>&1
check "the next start plays on from level 1's completion" "grep -q 'level: 2' '$tmp/next.out'"

# A folder that has gone read-only: nothing is moved aside or called damaged, the files stay as they
# were, and the log says what happened.
if mount --bind "$data" "$data" 2>/dev/null && mount -o remount,bind,ro "$data" 2>/dev/null; then
  sums() { sha256sum "$data"/games.db "$data"/identity.db "$data"/settings.bin; }
  before=$(sums)
  "$bin/voxtangle" --headless --data-dir "$data" --script "$tmp/play.txt" --frames 120 >"$tmp/ro.out" 2>&1; rc=$?
  check "on a read-only folder the game plays and ends normally" "[ $rc -eq 0 ] && grep -q 'level: 2' '$tmp/ro.out'"
  check "and says the databases cannot be used now and are kept" \
    "grep -q 'games.db cannot be used now' '$tmp/ro.out' && grep -q 'identity.db cannot be used now' '$tmp/ro.out' && grep -q 'kept as it is' '$tmp/ro.out'"
  check "nothing is called damaged or kept aside" "! grep -qE 'damaged|kept aside|moved aside' '$tmp/ro.out'"
  check "and the files are as they were" "[ \"\$(sums)\" = \"\$before\" ]"
  umount "$data"
else
  echo "skipped: no read-only bind mount here"
fi

exit $fail

#!/usr/bin/env bash
# The WebAssembly build of the headless game under Node plays level 0 from the same script as the
# native game and logs the same lines; each reads the data folder the other wrote (the same
# encrypted settings), so level 1 follows.
# $1: the folder of the built programs, $2: the source folder. Exit 77: no web build here.
# VT_WEB_BUILD: the web build's folder (default: build-web in the source folder, as make web makes it).
set -u
bin=$1
src=$2
web=${VT_WEB_BUILD:-$src/build-web}/bin/voxtangle.js
if [ ! -f "$web" ]; then echo "SKIP: no web build at $web (make web)"; exit 77; fi
if ! command -v node >/dev/null; then echo "SKIP: node is not installed"; exit 77; fi
# The game under Node is built with the source tree's data folder; the native game is pointed at
# the same folder, so that both logs name it alike.
export VOXTANGLE_DATA="$src/data"
node_game() { NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$web" "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # description, then the command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}

"$bin/voxtangle-levels" solve 0 --script >"$work/solve.txt"
run=(--headless --script "$work/solve.txt" --seconds 40)
"$bin/voxtangle" "${run[@]}" --data-dir "$work/native" >"$work/native.log" 2>&1
check "the native game exits cleanly" test $? -eq 0
node_game "${run[@]}" --data-dir "$work/web" >"$work/web.log" 2>&1
check "the web game exits cleanly under Node" test $? -eq 0
check "the native game solved level 0" grep -qF "level unlocked progress for 1" "$work/native.log"
# Each folder makes its own player id at the first sign-in: ids aside, the lines are the same.
ids() { sed -E 's/\b[0-9a-f]{28}\b/<player id>/g' "$1"; }
check "the web game logs the same lines as the native one" diff -u <(ids "$work/native.log") <(ids "$work/web.log")

# Each goes on from the other's folder: the stored level and its encryption are the same.
printf '60 widget playButton\n' >"$work/play.txt"
next=(--headless --script "$work/play.txt" --seconds 2)
"$bin/voxtangle" "${next[@]}" --data-dir "$work/web" >"$work/native-next.log" 2>&1
check "the native game goes on at level 1 from the web game's folder" grep -qxF "I level: 1" "$work/native-next.log"
node_game "${next[@]}" --data-dir "$work/native" >"$work/web-next.log" 2>&1
check "the web game goes on at level 1 from the native game's folder" grep -qxF "I level: 1" "$work/web-next.log"
check "neither logs an error" bash -c "! grep -h '^E ' '$work'/*.log"
exit $fail

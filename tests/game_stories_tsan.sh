#!/usr/bin/env bash
# The game itself, built with ThreadSanitizer, through the stories whose work runs on other threads: a
# remote fetch over HTTP, the sign-in and the games screen (the services' worker), and a SIGTERM while
# the loop waits for a server that never answers (the signal watcher). A data race ends the game with
# a report and status 66. Registered in the ThreadSanitizer build only.
# $1: the folder of the executables.
set -u
bin="$1"
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
tmp=$(mktemp -d)
servers=()
trap 'for p in "${servers[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT

# A file server on a free port of this machine, and a port that accepts and never answers.
python3 - "$tmp" <<'PY' &
import http.server, os, socket, socketserver, sys
os.chdir(sys.argv[1])
silent = socket.socket()
silent.bind(("127.0.0.1", 0))
silent.listen(8)
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args): pass
with socketserver.TCPServer(("127.0.0.1", 0), Quiet) as s:
    with open("ports.tmp", "w") as f: f.write(f"{s.server_address[1]} {silent.getsockname()[1]}\n")
    os.rename("ports.tmp", "ports")
    s.serve_forever()
PY
servers+=($!)
for _ in $(seq 100); do [ -s "$tmp/ports" ] && break; sleep 0.05; done
read -r port silent <"$tmp/ports"
echo '{"firstAD": "3", "frequencyAD": "20"}' >"$tmp/config.json"

printf '150 widget leaderBoardButton\n220 widget gamesBackButton\n300 widget playButton\n' >"$tmp/story.txt"
"$bin/voxtangle" --headless --data-dir "$tmp/data" --script "$tmp/story.txt" --frames 600 \
  --remote-config "http://127.0.0.1:$port/config.json" >"$tmp/story.out" 2>&1; rc=$?
check "the story ends without a race (status $rc)" "[ $rc -eq 0 ]"
check "the fetch over HTTP is activated" "grep -q 'Remote data loaded and ready.' '$tmp/story.out'"
check "the player is signed in" "grep -q 'signed in as Player' '$tmp/story.out'"
check "the level starts" "grep -q 'level: 0' '$tmp/story.out'"

"$bin/voxtangle" --headless --data-dir "$tmp/stopped" --frames 6000000 \
  --remote-config "http://127.0.0.1:$silent/config.json" >"$tmp/stop.out" 2>&1 &
game=$!
sleep 3
kill -TERM "$game"
wait "$game"; rc=$?
check "a SIGTERM while the loop waits on a silent server ends the game without a race (status $rc)" "[ $rc -eq 0 ]"
check "and says so" "grep -q 'stopped by signal 15' '$tmp/stop.out'"
[ $fail = 0 ] || { cat "$tmp/story.out"; tail -30 "$tmp/stop.out"; }
exit $fail

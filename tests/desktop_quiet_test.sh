#!/usr/bin/env bash
# A player's terminal stays quiet: what SDL, the window system, the GL driver and the audio libraries
# print (no sound card on a test machine: ALSA lists every device it tried) goes to the log, and
# reaches the terminal only with --verbose. Every log line ends with a line end.
# $1: the folder of the executables, $2: the source folder.
set -u
bin="$1"
for tool in xvfb-run; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
if [ -z "${VT_IN_XVFB:-}" ]; then
  VT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

timeout 4 "$bin/voxtangle" --data-dir "$tmp/quiet" >"$tmp/quiet.out" 2>&1
check "a window run prints nothing on the terminal" "[ ! -s '$tmp/quiet.out' ]" || head -5 "$tmp/quiet.out"
check "the log says where the window and the sound went" \
  "grep -q '^I desktop: window ' '$tmp/quiet/voxtangle.log' && grep -q '^I audio: ' '$tmp/quiet/voxtangle.log'"
check "the log's last byte is a line end" "[ \"\$(tail -c 1 '$tmp/quiet/voxtangle.log' | od -An -c | tr -d ' ')\" = '\\n' ]"

timeout 4 "$bin/voxtangle" --data-dir "$tmp/verbose" --verbose >"$tmp/verbose.out" 2>&1
check "with --verbose the log is on the terminal too" "grep -q 'desktop: window ' '$tmp/verbose.out'"
exit $fail

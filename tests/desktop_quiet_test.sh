#!/usr/bin/env bash
# A player's terminal stays quiet: what SDL, the window system, the GL driver and the audio libraries
# print (no sound card on a test machine: ALSA lists every device it tried) goes to the log, and
# reaches the terminal only with --verbose. Every log line ends with a line end. The audio device
# opens in the background once the first picture is up, not before it, closes again after a silence
# and opens again with the next sound.
# $1: the folder of the executables, $2: the source folder.
set -u
bin="$1"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
if [ -z "${VT_IN_XVFB:-}" ]; then
  VT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT

# The start screen on its own, then the play button pressed (its click is the first sound).
"$bin/voxtangle" --data-dir "$tmp/quiet" --window 540x960 >"$tmp/quiet.out" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
sleep 2
[ -n "$wid" ] && xdotool mousemove --window "$wid" 270 750 click 1
sleep 1.5
kill -TERM "$pid"; wait "$pid"; pid=
check "the window showed" "[ -n '$wid' ]"
check "a window run prints nothing on the terminal" "[ ! -s '$tmp/quiet.out' ]" || head -5 "$tmp/quiet.out"
audio_after_first_picture() {
  awk '/first frame drawn at/ { drawn = NR } /^I audio: / && !audio { audio = NR }
       END { exit !(drawn && audio > drawn) }' "$1"
}
check "the audio device is tried only after the first picture, and the log says where the sound went" \
  "audio_after_first_picture '$tmp/quiet/voxtangle.log'"
check "the log's last byte is a line end" "[ \"\$(tail -c 1 '$tmp/quiet/voxtangle.log' | od -An -c | tr -d ' ')\" = '\\n' ]"

# With a device that opens (SDL's dummy driver has a real audio thread), the device closes once the
# game has been silent for a while, so that the idle game sleeps. Waits are bounded, not timed.
audio_threads() { cat /proc/"$pid"/task/*/comm 2>/dev/null | grep -c '^SDLAudio'; }
wait_for_audio_threads() {  # the count wanted
  for _ in $(seq 300); do [ "$(audio_threads)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
SDL_AUDIODRIVER=dummy "$bin/voxtangle" --data-dir "$tmp/dummy" --window 540x960 >"$tmp/dummy.out" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
check "the device opens after the first picture with no sound asked for" "wait_for_audio_threads 1"
check "a silent stretch later the device is closed and its thread gone" "wait_for_audio_threads 0"
[ -n "$wid" ] && xdotool mousemove --window "$wid" 270 750 click 1
check "the next sound opens it again" "wait_for_audio_threads 1"
check "and a silence closes it again" "wait_for_audio_threads 0"
kill -TERM "$pid"; wait "$pid"; pid=

timeout 4 "$bin/voxtangle" --data-dir "$tmp/verbose" --verbose >"$tmp/verbose.out" 2>&1
check "with --verbose the log is on the terminal too" "grep -q 'desktop: window ' '$tmp/verbose.out'"
exit $fail

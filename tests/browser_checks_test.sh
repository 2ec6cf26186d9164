#!/usr/bin/env bash
# The browser tests skip (77) where Chromium cannot start its sandbox, and for nothing else: a
# Chromium that fails for another reason is left for the test to report. Stand-in browsers show
# each case; the check runs as it would for an ordinary user.
# $1: the folder of the executables, $2: the source folder.
. "$(dirname "$0")/script_checks.sh"
src=$2
/usr/bin/python3 -c 'import websocket' 2>/dev/null || { echo "skip: python3-websocket is not installed"; exit 77; }
fake() {  # name, what it prints on stderr, its exit status
  printf '#!/bin/sh\necho "%s" >&2\nexit %s\n' "$2" "$3" >"$tmp/$1"
  chmod +x "$tmp/$1"
}
fake no-sandbox "[1:1:FATAL:zygote_host_impl_linux.cc(127)] No usable sandbox! Update your kernel" 1
fake crashes "[1:1:FATAL:gpu_init.cc] something else went wrong" 1
fake works "" 0
# The check treats root as a user without the need for a sandbox: pretend to be an ordinary user.
printf '#!/bin/sh\n[ "$1" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id "$@"\n' >"$tmp/id"
chmod +x "$tmp/id"
gate() { (PATH="$tmp:$PATH" VT_CHROMIUM="$tmp/$1" . "$src/tests/web/browser_checks.sh"; echo "went on") 2>&1; }
for c in "no-sandbox 77" "crashes 0" "works 0"; do
  set -- $c
  out=$(gate "$1"); rc=$?
  check "a browser that $1: exit $2" "[ $rc -eq $2 ]"
done
out=$(gate no-sandbox)
check "the skip says why" "printf '%s' \"\$out\" | grep -q 'cannot start its sandbox'"
out=$(gate crashes)
check "another failure goes on to the test" "printf '%s' \"\$out\" | grep -q 'went on'"
exit $fail

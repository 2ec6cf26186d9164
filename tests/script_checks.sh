# Sourced by the scripted tests that drive the built programs from the command line.
# $1 of the test: the folder of the executables. Gives bin, a scratch folder tmp (removed at
# the end), fail (1 once a check failed) and check DESCRIPTION 'SHELL CONDITION'.
set -u
bin="$1"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

#!/usr/bin/env bash
# The kill loop of the test suite, with many more kills: the real game is killed (SIGKILL) at random
# moments of a level completion, and every time the next start must find the old or the new progress,
# no file set aside and only whole analytics records.
#
#   bench/kill_loop.sh [TRIES]      (default 1000; needs a normal build in build/)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
tests="$here/build/bin/voxtangle_tests"
[ -x "$tests" ] || { echo "kill_loop: build first (make build)"; exit 1; }
VT_KILL_TRIES="${1:-1000}" exec "$tests" --gtest_filter='GameProcess.AKillAtAnyMoment*'

#!/usr/bin/env bash
# The engine's and the stores' unit tests, built for WebAssembly, under Node.
# $1: the folder of the built programs (unused), $2: the source folder. Exit 77: no web build here.
# VT_WEB_BUILD: the web build's folder (default: build-web in the source folder, as make web makes it).
set -u
src=$2
tests=${VT_WEB_BUILD:-$src/build-web}/bin/voxtangle_web_tests.js
if [ ! -f "$tests" ]; then echo "SKIP: no web build at $tests (make web)"; exit 77; fi
if ! command -v node >/dev/null; then echo "SKIP: node is not installed"; exit 77; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The web toolchain's compiler names only the function, not its class, to a routine's promise:
# the check of the qualified routine name in an error cannot hold there.
cd "$work" && NODE_PATH=/usr/share/nodejs TMPDIR=$work node --no-experimental-fetch "$tests" \
  --gtest_filter=-EngineTest.AnExceptionEndsOnlyItsRoutineAndIsLoggedWithTheRoutineName

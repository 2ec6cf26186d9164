#!/usr/bin/env bash
# The page's offline machinery (manifest, service worker, the cache made by tools/web-offline) in
# headless Chromium, over a small page beside the web build's wasm file (tests/web/offline_test.py).
# $1: the folder of the built programs (unused), $2: the source folder. Exit 77: no web build or browser.
# VT_WEB_BUILD: the web build's folder (default: build-web in the source folder, as make web makes it).
set -u
src=$2
web=${VT_WEB_BUILD:-$src/build-web}
# shellcheck source=tests/web/browser_checks.sh
. "$src/tests/web/browser_checks.sh"
exec /usr/bin/python3 "$src/tests/web/offline_test.py" "$src" "$web"

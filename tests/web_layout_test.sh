#!/usr/bin/env bash
# The page on phone screens in headless Chromium (tests/web/layout_test.py): the game inside the
# safe area of a notched phone, the drawing resolution, and the hint to turn a phone on its side.
# $1: the folder of the built programs (unused), $2: the source folder. Exit 77: no page or no browser.
# VT_WEB_BUILD: the web build's folder (default: build-web in the source folder, as make web makes it).
set -u
src=$2
page=${VT_WEB_BUILD:-$src/build-web}/page
if [ ! -f "$page/index.html" ]; then echo "SKIP: no page at $page (make web)"; exit 77; fi
# shellcheck source=tests/web/browser_checks.sh
. "$src/tests/web/browser_checks.sh"
exec /usr/bin/python3 "$src/tests/web/layout_test.py" "$page"

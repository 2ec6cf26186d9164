#!/usr/bin/env bash
# The game's page in headless Chromium, played with touch events (tests/web/page_test.py): the start
# screen, level 0 by drags, the level-end panel, the progress after a reload, the start offline.
# $1: the folder of the built programs, $2: the source folder. Exit 77: no page built or no browser.
# VT_WEB_BUILD: the web build's folder (default: build-web in the source folder, as make web makes it).
set -u
bin=$1
src=$2
page=${VT_WEB_BUILD:-$src/build-web}/page
if [ ! -f "$page/index.html" ]; then echo "SKIP: no page at $page (make web)"; exit 77; fi
# shellcheck source=tests/web/browser_checks.sh
. "$src/tests/web/browser_checks.sh"
exec /usr/bin/python3 "$src/tests/web/page_test.py" "$src" "$bin" "$page"

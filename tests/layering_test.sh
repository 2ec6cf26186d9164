#!/usr/bin/env bash
# Every #include of the tree stays inside the layers its library targets declare, and headers of
# outside libraries stay in the folders that wrap them; and the checker does catch each kind of
# fault when one is planted in a small tree laid out as the real one.
set -euo pipefail
bin="$1"
src="$2"
python3 "$src/tools/check-layers" "$bin/../layers.txt" "$src"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The real rule: the engine stands on common/ alone; the desktop front end on both.
base="$tmp/base"
mkdir -p "$base/common" "$base/platform" "$base/engine" "$base/desktop" "$base/tests"
printf 'vt_common|common||\nvt_platform|platform||vt_common\nvt_engine|engine||vt_common\nvt_desktop|desktop||vt_engine,vt_platform,vt_common\n' \
  >"$tmp/layers.txt"
printf '#pragma once\n' >"$base/common/log.h"
printf '#pragma once\n#include "common/log.h"\n' >"$base/platform/platform.h"
printf '#pragma once\n#include <vector>\n#include "common/log.h"\n' >"$base/engine/scene.h"
printf '#include "engine/scene.h"\n' >"$base/engine/scene.cpp"
printf '#include <SDL.h>\n#include <GLES3/gl3.h>\n#include "engine/scene.h"\n#include "platform/platform.h"\n' \
  >"$base/desktop/window.cpp"
printf '#include "engine/scene.h"\n' >"$base/tests/scene_test.cpp"
python3 "$src/tools/check-layers" "$tmp/layers.txt" "$base" >/dev/null

# file, line appended to it, what the checker must say
cases=(
  'engine/scene.h|#include "platform/platform.h"|engine/scene.h:4: vt_engine includes platform/platform.h of vt_platform, which vt_engine does not link'
  'engine/scene.cpp|#include <SDL.h>|engine/scene.cpp:2: includes <SDL.h> of SDL, which only desktop/ may include'
  'tests/scene_test.cpp|#include <curl/curl.h>|tests/scene_test.cpp:2: includes <curl/curl.h> of libcurl, which only platform/local/ may include'
  'engine/scene.cpp|#include <sqlite3.h>|engine/scene.cpp:2: includes <sqlite3.h> of SQLite, which only platform/local/, tests/ may include'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  rm -rf "$tmp/planted"
  cp -r "$base" "$tmp/planted"
  printf '%s\n' "$line" >>"$tmp/planted/$file"
  if out="$(python3 "$src/tools/check-layers" "$tmp/layers.txt" "$tmp/planted" 2>&1)"; then
    echo "planted in $file, $line passed the layering check" >&2
    exit 1
  fi
  if ! grep -qF "$want" <<<"$out"; then
    printf 'planted in %s, %s: the checker said\n%s\ninstead of\n%s\n' "$file" "$line" "$out" "$want" >&2
    exit 1
  fi
done
echo "layering: ok"

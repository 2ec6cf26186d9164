#!/usr/bin/env bash
# Every #include of the tree stays inside the layers its library targets declare; and the checker
# does catch an include that goes up a layer.
set -euo pipefail
bin="$1"
src="$2"
python3 "$src/tools/check-layers" "$bin/../layers.txt" "$src"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/low" "$tmp/high"
printf 'vt_low|low||\nvt_high|high||vt_low\n' >"$tmp/layers.txt"
printf '#include "low/a.h"\n' >"$tmp/high/b.cpp"
printf '#pragma once\n' >"$tmp/low/a.h"
python3 "$src/tools/check-layers" "$tmp/layers.txt" "$tmp" >/dev/null
printf '#include "high/b.h"\n' >"$tmp/low/a.cpp"
printf '#pragma once\n' >"$tmp/high/b.h"
if out="$(python3 "$src/tools/check-layers" "$tmp/layers.txt" "$tmp" 2>&1)"; then
  echo "an include from low/ into high/ passed the layering check" >&2
  exit 1
fi
grep -q "low/a.cpp:1: vt_low includes high/b.h of vt_high" <<<"$out"
echo "layering: ok"

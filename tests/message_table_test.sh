#!/usr/bin/env bash
# The player's texts all come from the message table: the template po/voxtangle.pot is what the
# sources make, and no caption, label text or notice is given as a bare English literal that
# would pass by the table (the game's own fixed names carry a "fixed wording" mark instead).
# $1: the folder of the executables, $2: the source folder.
. "$(dirname "$0")/script_checks.sh"
src="$2"
command -v xgettext >/dev/null || { echo "skip: xgettext not installed"; exit 77; }

"$src/tools/update-pot" --check "$src" >"$tmp/pot.out" 2>&1; rc=$?
check "po/voxtangle.pot is up to date with the texts of the sources" "[ $rc -eq 0 ]" || cat "$tmp/pot.out"

# A text with a letter in it, set on a label, given as a caption or a label's text, or posted as a
# notice. The renderer's demo is not the game.
pattern='((->|\.)text = "[^"]*[A-Za-z])|(label\([^,()"]+, "[^"]*[A-Za-z])|(button\(scene, [^,]+, [^,]+, "[^"]*[A-Za-z])|(\.post\("[^"]*[A-Za-z])'
(cd "$src" && grep -rnE -B1 "$pattern" app board common desktop engine levelgen levelmodel levelplay platform run scenes screens services \
   --include='*.cpp' --include='*.h' --exclude-dir=demo) >"$tmp/hits" || true
# grep -B1 gives each hit with the line before it (a "fixed wording" mark may stand there).
awk '
  /^--$/ { prev = ""; next }
  match($0, /^[^:]+:[0-9]+:/) { if ($0 !~ /fixed wording/ && prev !~ /fixed wording/) print; prev = $0; next }
  { prev = $0 }
' "$tmp/hits" >"$tmp/bare"
check "no player text bypasses the table" "[ ! -s '$tmp/bare' ]" || cat "$tmp/bare"

# The check itself sees a bare caption.
mkdir -p "$tmp/probe/scenes"
printf '    button(scene, "x", nullptr, "PLAY", a, b, c, d, {});\n' >"$tmp/probe/scenes/p.cpp"
check "a bare caption is seen" "grep -qE '$pattern' '$tmp/probe/scenes/p.cpp'"

exit $fail

#!/usr/bin/env bash
# `make deb` builds a Debian package with Debian's own tools that lintian accepts, and the package
# holds a game that runs: unpacked into a folder, it plays level 0 from its own data.
# $1: the folder of the executables, $2: the source folder.
set -u
src="$2"
for tool in dpkg-buildpackage dh lintian git; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "skip: the source folder is not a git checkout"; exit 77; }
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Unoptimised and without debug information: the packaging is what is checked here, and the
# optimised build of the same sources is the one every other test runs.
DEB_CXXFLAGS_APPEND=-g0 DEB_CFLAGS_APPEND=-g0 \
  make -C "$src" --no-print-directory deb DEB_DIR="$tmp/deb" DEB_OPTIONS="noopt noddebs" >"$tmp/make.log" 2>&1; rc=$?
check "make deb succeeds" "[ $rc -eq 0 ]" || tail -30 "$tmp/make.log"
deb=$(ls "$tmp"/deb/voxtangle_*_*.deb 2>/dev/null | head -1)
check "a .deb is built" "[ -n '$deb' ]"
[ -n "$deb" ] || exit 1
check "lintian reports no errors" "! grep -q '^E:' '$tmp/deb/lintian.txt'" || cat "$tmp/deb/lintian.txt"

dpkg-deb --contents "$deb" >"$tmp/contents.txt"
for f in ./usr/games/voxtangle ./usr/games/voxtangle-levels ./usr/share/voxtangle/Levels/level0.txt \
         ./usr/share/voxtangle/pieces.txt ./usr/share/applications/org.voxtangle.Voxtangle.desktop \
         ./usr/share/metainfo/org.voxtangle.Voxtangle.metainfo.xml ./usr/share/man/man6/voxtangle.6.gz \
         ./usr/share/icons/hicolor/scalable/apps/org.voxtangle.Voxtangle.svg ./usr/share/doc/voxtangle/copyright; do
  check "the package holds $f" "grep -qF ' $f' '$tmp/contents.txt'"
done
dpkg-deb -f "$deb" Depends >"$tmp/depends.txt"
check "it depends on the system's SDL2 and libsodium, and the font" \
  "grep -q libsdl2 '$tmp/depends.txt' && grep -q libsodium '$tmp/depends.txt' && grep -q fonts-dejavu-core '$tmp/depends.txt'"
check "it bundles no copies of system libraries" "! grep -qE '\\.so(\\.|$)' '$tmp/contents.txt'"

dpkg-deb -x "$deb" "$tmp/root"
mkdir -p "$tmp/home"
(cd "$tmp" && env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$tmp/root/usr/games/voxtangle-levels" solve 0 --script >"$tmp/solve0.txt")
(cd "$tmp" && env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$tmp/root/usr/games/voxtangle" --headless \
   --script "$tmp/solve0.txt" --seconds 30 2>"$tmp/play.log"); rc=$?
check "the packaged game plays level 0 from the packaged data" \
  "[ $rc -eq 0 ] && grep -qF 'shipped data from $tmp/root/usr/share/voxtangle' '$tmp/play.log' && grep -q 'level unlocked progress for 1 -> True' '$tmp/play.log'"
exit $fail

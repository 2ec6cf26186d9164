#!/usr/bin/env bash
# `make deb` builds a Debian package with Debian's own tools (the unit tests running in the build)
# that lintian accepts without an error or a warning, and the package holds a game that runs:
# unpacked into a folder, its autopkgtest tests pass against it. Built a second time in another
# folder (without the tests), the package is the same to the byte: nothing of the build folder gets
# into it. `make deb` fails when lintian fails, whatever lintian printed.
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
build_deb() {  # folder, extra build options
  DEB_CXXFLAGS_APPEND=-g0 DEB_CFLAGS_APPEND=-g0 \
    make -C "$src" --no-print-directory deb DEB_DIR="$1" DEB_OPTIONS="noopt noddebs $2" >"$1.log" 2>&1
}
build_deb "$tmp/first" ""; rc=$?
check "make deb succeeds, its unit tests included" "[ $rc -eq 0 ]" || tail -30 "$tmp/first.log"
deb=$(ls "$tmp"/first/voxtangle_*_*.deb 2>/dev/null | head -1)
check "a .deb is built" "[ -n '$deb' ]"
[ -n "$deb" ] || exit 1
check "the unit tests ran in the package build" "grep -qE '100% tests passed, 0 tests failed out of [1-9]' '$tmp/first/build.log'"
check "lintian reports no error and no warning" "! grep -qE '^[EW]:' '$tmp/first/lintian.txt'" || cat "$tmp/first/lintian.txt"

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
check "libcurl, loaded only for a remote configuration, is recommended, not required" \
  "! grep -q libcurl '$tmp/depends.txt' && dpkg-deb -f '$deb' Recommends | grep -q libcurl4"
check "it bundles no copies of system libraries" "! grep -qE '\\.so(\\.|$)' '$tmp/contents.txt'"

dpkg-deb -x "$deb" "$tmp/root"
check "the copyright is machine-readable and Expat" \
  "head -1 '$tmp/root/usr/share/doc/voxtangle/copyright' | grep -q copyright-format/1.0 && grep -qx 'License: Expat' '$tmp/root/usr/share/doc/voxtangle/copyright'"
homepage=$(dpkg-deb -f "$deb" Homepage)
metainfo="$tmp/root/usr/share/metainfo/org.voxtangle.Voxtangle.metainfo.xml"
check "the package's homepage ($homepage) is the metainfo's" "grep -qF '<url type=\"homepage\">$homepage</url>' '$metainfo'"
check "the privacy page the game opens is on the same address" "strings '$tmp/root/usr/games/voxtangle' | grep -qxF '${homepage}privacy'"
check "no path of the build folder is in the programs" \
  "! strings '$tmp/root/usr/games/voxtangle' '$tmp/root/usr/games/voxtangle-levels' | grep -qF '$tmp'"

# debian/tests/control against the unpacked package: its programs first on PATH, no other hint.
mkdir -p "$tmp/home"
tests=$(sed -n 's/^Tests: *//p' "$src/debian/tests/control")
check "the package has autopkgtest tests" "[ -n '$tests' ]"
for t in $tests; do
  mkdir -p "$tmp/autopkgtest/$t"
  (cd "$tmp" && env -i HOME="$tmp/home" PATH="$tmp/root/usr/games:/usr/bin:/bin" AUTOPKGTEST_TMP="$tmp/autopkgtest/$t" \
     sh "$src/debian/tests/$t" >"$tmp/autopkgtest/$t.log" 2>&1); rc=$?
  check "autopkgtest $t passes on the unpacked package" "[ $rc -eq 0 ]" || tail -20 "$tmp/autopkgtest/$t.log"
done
play_log="$tmp/autopkgtest/headless-play/play.log"
check "the packaged game played from the packaged data" "grep -qF 'shipped data from $tmp/root/usr/share/voxtangle' '$play_log'"

# The same tree again, in a folder of another name and length, without the tests.
build_deb "$tmp/again-elsewhere" "nocheck"; rc=$?
check "the second build succeeds" "[ $rc -eq 0 ]" || tail -30 "$tmp/again-elsewhere.log"
deb2=$(ls "$tmp"/again-elsewhere/voxtangle_*_*.deb 2>/dev/null | head -1)
if ! check "two builds in two folders give the same package" "[ -n '$deb2' ] && cmp -s '$deb' '$deb2'"; then
  [ -n "$deb2" ] && dpkg-deb -x "$deb2" "$tmp/root2" && diff -r "$tmp/root" "$tmp/root2" | head -20
fi

# lintian's own failure fails the package whatever it printed; so do errors and warnings.
fake_lintian() {  # what it prints, its exit status
  printf '#!/bin/sh\necho "%s"\nexit %s\n' "$1" "$2" >"$tmp/lintian"
  chmod +x "$tmp/lintian"
  make -C "$src" --no-print-directory deb-lint DEB_DIR="$tmp/first" LINTIAN="$tmp/lintian" >"$tmp/lint.out" 2>&1
}
for c in "crash||2|1" "clean|N: a note|0|0" "warning|W: voxtangle: some-tag|0|1" "error|E: voxtangle: some-tag|1|1"; do
  IFS='|' read -r name output status expect <<<"$c"
  fake_lintian "$output" "$status"; rc=$?
  if [ "$expect" = 0 ]; then
    check "a lintian run that is $name passes" "[ $rc -eq 0 ]" || cat "$tmp/lint.out"
  else
    check "a lintian run that is $name fails make deb" "[ $rc -ne 0 ]"
  fi
done
exit $fail

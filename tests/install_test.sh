#!/usr/bin/env bash
# The game installed into a prefix, as a user or a package would install it: run from another
# working folder with no environment hints, it finds its data next to itself and plays level 0; the
# desktop entry and the AppStream metainfo validate. Before that, the Debian packages: both sets of
# tools/install-deps are installed, and `make run` asks only for the run set, which holds no test tool.
# $1: the folder of the executables, $2: the source folder.
. "$(dirname "$0")/script_checks.sh"
src=$2

if command -v dpkg-query >/dev/null; then
  for set in run test; do
    "$src/tools/install-deps" $set --check >"$tmp/deps-$set.out" 2>&1; rc=$?
    check "every package of the $set set is installed" "[ $rc -eq 0 ]" || cat "$tmp/deps-$set.out"
  done
else
  echo "skip: no dpkg-query to check the packages with"
fi
"$src/tools/install-deps" run --list >"$tmp/run-set.txt"
"$src/tools/install-deps" test --list >"$tmp/test-set.txt"
check "the test set holds the whole run set" "[ -z \"\$(comm -23 <(sort '$tmp/run-set.txt') <(sort '$tmp/test-set.txt'))\" ]"
for p in tcl clang-16 emscripten chromium lintian libgtest-dev xvfb; do
  check "$p is in the test set only" "! grep -qx '$p' '$tmp/run-set.txt' && grep -qx '$p' '$tmp/test-set.txt'"
done
make -n -C "$src" run >"$tmp/make-run.txt" 2>&1
make -n -C "$src" test >"$tmp/make-test.txt" 2>&1
check "make run installs the run set alone" "grep -q 'tools/install-deps run' '$tmp/make-run.txt' && ! grep -q 'install-deps test' '$tmp/make-run.txt'"
check "make test installs the test set" "grep -q 'tools/install-deps test' '$tmp/make-test.txt'"
build="$(cd "$bin/.." && pwd)"
prefix="$tmp/prefix"
mkdir -p "$tmp/elsewhere" "$tmp/home"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; rc=$?
check "cmake --install into a prefix succeeds" "[ $rc -eq 0 ]"
check "the executables are in games/" "[ -x '$prefix/games/voxtangle' ] && [ -x '$prefix/games/voxtangle-levels' ]"
for f in share/voxtangle/pieces.txt share/voxtangle/Levels/level0.txt share/voxtangle/Levels/level999.txt \
         share/applications/org.voxtangle.Voxtangle.desktop share/metainfo/org.voxtangle.Voxtangle.metainfo.xml \
         share/icons/hicolor/16x16/apps/org.voxtangle.Voxtangle.png share/icons/hicolor/512x512/apps/org.voxtangle.Voxtangle.png \
         share/icons/hicolor/scalable/apps/org.voxtangle.Voxtangle.svg share/man/man6/voxtangle.6 share/man/man6/voxtangle-levels.6; do
  check "installs $f" "[ -s '$prefix/$f' ]"
done

# No PATH to the build, no VOXTANGLE_DATA, no XDG variables: only what the installed tree holds.
run() { (cd "$tmp/elsewhere" && env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$@"); }
run "$prefix/games/voxtangle-levels" --version >"$tmp/lv.out" 2>&1; rc=$?
check "voxtangle-levels --version" "[ $rc -eq 0 ] && grep -q '^voxtangle-levels ' '$tmp/lv.out'"
run "$prefix/games/voxtangle-levels" solve 0 --script >"$tmp/solve0.txt" 2>"$tmp/solve.err"; rc=$?
check "the installed level tool writes the script of level 0" "[ $rc -eq 0 ] && grep -q 'widget playButton' '$tmp/solve0.txt'"
run "$prefix/games/voxtangle" --headless --script "$tmp/solve0.txt" --seconds 30 2>"$tmp/play.log"; rc=$?
check "the installed game reads the installed data" "grep -qF 'shipped data from $prefix/share/voxtangle' '$tmp/play.log'"
check "the installed game plays level 0 to its end" "[ $rc -eq 0 ] && grep -q 'level unlocked progress for 1 -> True' '$tmp/play.log'"
check "its files go to the default data folder" "[ -s '$tmp/home/.local/share/voxtangle/settings.bin' ]"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.voxtangle.Voxtangle.desktop" >"$tmp/dfv.out" 2>&1; rc=$?
  check "the desktop entry validates" "[ $rc -eq 0 ]" || cat "$tmp/dfv.out"
else
  echo "skip: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.voxtangle.Voxtangle.metainfo.xml" >"$tmp/asv.out" 2>&1; rc=$?
  check "the AppStream metainfo validates" "[ $rc -eq 0 ]" || cat "$tmp/asv.out"
else
  echo "skip: appstreamcli is not installed"
fi
exit $fail

# The two commands: `make run` plays the game, `make test` runs every test.
# Both install what is missing first (Debian packages, see tools/install-deps): `make run` only
# what building and playing needs, `make test` (and every other target) the test tools too.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build deps-run game deb-lint build-asan build-clang build-tsan build-fuzz fuzz tidy deb deps clean web serve-web

deps:
	@tools/install-deps test

deps-run:
	@tools/install-deps run

# The game and its level tools alone, in build/ (tests and benchmarks are left out of the
# configuration while GoogleTest and Google Benchmark are not installed).
game: deps-run
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS) --target voxtangle voxtangle-levels

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

# The same code with gcc's address and undefined-behaviour sanitizers, in a folder of its own. Not part
# of make test, which runs these sanitizers under clang (build-clang), to stay within a small machine's time.
build-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target voxtangle_tests voxtangle_service_tests voxtangle voxtangle-levels

# clang-16 with the address and undefined-behaviour sanitizers: what gcc lets pass (evaluation order,
# its own spelling of names, lifetime faults gcc's checks miss) fails here. Only what the tests run
# is built; the window tests run here too, with leak detection off for the GL driver.
# The fuzz targets are built here too: its tests run each for a few seconds from its seed corpus.
CLANG_TARGETS = voxtangle_tests voxtangle_service_tests voxtangle voxtangle-levels vt-desktop-demo fuzz_targets
build-clang: deps
	@CC=clang-16 CXX=clang++-16 cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-clang -j $(JOBS) --target $(CLANG_TARGETS)

# The threaded service code under ThreadSanitizer: the service tests, and the headless game for its
# threaded stories (tests/game_stories_tsan.sh).
build-tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_TSAN=ON -DVT_DESKTOP=OFF -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target voxtangle_service_tests voxtangle

# clang-tidy's bugprone checks (.clang-tidy) over every source file, with the clang build's
# compile commands; a finding fails the run. tools/tidy-file bounds each file's time (TIDY_SECONDS).
TIDY_DIRS = app|audio|board|common|desktop|engine|levelgen|levelmodel|levelplay|platform|render|run|scenes|screens|services
tidy: build-clang
	@run-clang-tidy-16 -clang-tidy-binary '$(CURDIR)/tools/tidy-file' -p build-clang -quiet -j $(JOBS) \
		'$(CURDIR)/($(TIDY_DIRS))/.*\.cpp$$'

# libFuzzer targets with every library instrumented for coverage, in a folder of their own.
build-fuzz: deps
	@CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_FUZZ=ON -DVT_SANITIZE=ON -DVT_DESKTOP=OFF -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

# Every fuzz target for FUZZ_SECONDS (10 minutes), JOBS at a time; what they find is kept in
# build-fuzz/corpus/ for the next run, a failing input in build-fuzz/artifacts/.
FUZZ_SECONDS ?= 600
fuzz: build-fuzz
	JOBS=$(JOBS) tools/run-fuzz build-fuzz $(FUZZ_SECONDS) keep

# The game for the browser, built with Debian's emscripten into build-web/ (bin/voxtangle.js: the
# headless game under Node). libsodium and sqlite3 for wasm are built there once from Debian's source packages.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	@JOBS=$(JOBS) tools/build-web-lib sodium build-web/sodium
	@JOBS=$(JOBS) tools/build-web-lib sqlite3 build-web/sqlite3
	@$(WEB_ENV) emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVT_DESKTOP=OFF -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@$(WEB_ENV) cmake --build build-web -j $(JOBS) --target voxtangle voxtangle_web_tests voxtangle-web
	@tools/web-offline $(WEB_PAGE)

# The page in build-web/ on this machine's own address, port WEB_PORT. A phone on the same network
# can open it only when the user says so: WEB_HOST=0.0.0.0 (or one address of this machine).
WEB_PAGE = build-web/page
WEB_PORT ?= 8080
serve-web: web
	@tools/serve-web $(WEB_PAGE) $(WEB_PORT)

run: game
	build/bin/voxtangle $(ARGS)

test: build build-clang build-tsan web
	cd build && ctest --output-on-failure --no-tests=error -j $(JOBS)
	cd build-clang && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --output-on-failure --no-tests=error -j $(JOBS) -L service

# A Debian package of the tracked files, built with Debian's own tools in $(DEB_DIR) (the unit
# tests run during the build unless DEB_OPTIONS holds nocheck), then checked by lintian (its report
# in $(DEB_DIR)/lintian.txt). The .deb lands in $(DEB_DIR). DEB_OPTIONS adds to DEB_BUILD_OPTIONS
# (the package test builds with "noopt noddebs", which is quicker).
DEB_DIR ?= build-deb
DEB_OPTIONS ?=
deb: deps
	@rm -rf $(DEB_DIR) && mkdir -p $(DEB_DIR)/src
	@git ls-files -z | xargs -0 cp -a --parents -t $(DEB_DIR)/src --
	cd $(DEB_DIR)/src && DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_OPTIONS)" dpkg-buildpackage -us -uc -b >../build.log 2>&1 || { tail -40 ../build.log; exit 1; }
	@$(MAKE) --no-print-directory deb-lint DEB_DIR=$(DEB_DIR)

# lintian over the package in $(DEB_DIR): fails when lintian itself fails (a crash, a bad
# argument) or reports an error or a warning. Its report is kept whole before it is judged.
LINTIAN ?= lintian
deb-lint:
	@$(LINTIAN) --info --pedantic --fail-on error,warning $(DEB_DIR)/*.changes >$(DEB_DIR)/lintian.txt 2>$(DEB_DIR)/lintian.err; \
	  rc=$$?; cat $(DEB_DIR)/lintian.txt $(DEB_DIR)/lintian.err; \
	  if [ $$rc -ne 0 ]; then echo "make deb: lintian ended with exit status $$rc" >&2; exit 1; fi; \
	  if grep -q '^[EW]:' $(DEB_DIR)/lintian.txt; then echo "make deb: lintian reports errors or warnings" >&2; exit 1; fi

clean:
	rm -rf build build-asan build-clang build-tsan build-fuzz build-deb build-web

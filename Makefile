# The two commands: `make run` plays the game, `make test` runs every test.
# Both install what is missing first (Debian packages, see tools/install-deps).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build build-asan build-clang build-tsan tidy deps clean

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

# The same code with the address and undefined-behaviour sanitizers, in a folder of its own.
build-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target voxtangle_tests voxtangle_service_tests voxtangle voxtangle-levels

# clang-16 with the address and undefined-behaviour sanitizers: what gcc lets pass (evaluation order,
# its own spelling of names, lifetime faults gcc's checks miss) fails here. Only what the tests run
# is built; the window tests run here too, with leak detection off for the GL driver.
CLANG_TARGETS = voxtangle_tests voxtangle_service_tests voxtangle voxtangle-levels vt-desktop-demo
build-clang: deps
	@CC=clang-16 CXX=clang++-16 cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-clang -j $(JOBS) --target $(CLANG_TARGETS)

# The threaded service code under ThreadSanitizer: only the service tests are built.
build-tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_TSAN=ON -DVT_DESKTOP=OFF -DVT_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target voxtangle_service_tests

run: build
	build/bin/voxtangle $(ARGS)

test: build build-asan build-clang build-tsan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
	cd build-clang && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --output-on-failure -j $(JOBS) -L service

clean:
	rm -rf build build-asan build-clang build-tsan

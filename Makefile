# Convenience wrapper around CMake and Ninja.
#   make run    build, then start the converter on the bundled demo tiles
#   make test   build (normal and sanitizer builds), then run every test
#   make bench  build, then run the benchmark
#   make package          build the Debian package (Release build, build/package)
#   make test-package     build it, then check what it holds and that it installs
#   make windows       cross-build dcw2dmf.exe and its tests for Windows (mingw-w64)
#   make test-windows  run the Windows tests under Wine
JOBS ?= $(shell nproc)
RELEASE := build/release
SANITIZE := build/asan
DEMO := build/demo
WINDOWS := build/windows
PACKAGE := build/package

.PHONY: all configure build build-asan run test test-release test-asan bench clean package test-package \
  windows test-windows

all: build

# The project's own builds treat warnings as errors; a build folder made before
# that option existed is configured anew once.
WERROR := -DDCW_WERROR=ON
configured = test -f $(1)/build.ninja && grep -q '^DCW_WERROR:BOOL=ON' $(1)/CMakeCache.txt

configure:
	@$(call configured,$(RELEASE)) || cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

build: configure
	cmake --build $(RELEASE) -j $(JOBS)

build-asan:
	@$(call configured,$(SANITIZE)) || cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDCW_SANITIZE=ON -DDCW_BENCH=OFF $(WERROR)
	cmake --build $(SANITIZE) -j $(JOBS)

# Builds only the program and the demo tile generator, so the first start is quick.
run: configure
	cmake --build $(RELEASE) -j $(JOBS) --target dcw2dmf make_demo_tiles
	@if [ ! -f $(DEMO)/.made ]; then \
	  mkdir -p $(DEMO) && $(RELEASE)/make_demo_tiles $(DEMO) && touch $(DEMO)/.made; fi
	cd $(DEMO) && ../release/dcw2dmf

test-release: build
	cd $(RELEASE) && ctest --output-on-failure --no-tests=error --timeout 600 -j $(JOBS)
	@tools/skipped_tests.sh $(RELEASE)

test-asan: build-asan
	cd $(SANITIZE) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --no-tests=error --timeout 600 -j $(JOBS)
	@tools/skipped_tests.sh $(SANITIZE)

test: test-release test-asan

bench: build
	$(RELEASE)/dcw2dmf_bench

clean:
	rm -rf build

# The package is made from a Release build of its own: the program, stripped, its
# manual page and the guide (see the install rules of CMakeLists.txt).
package:
	@$(call configured,$(PACKAGE)) || cmake -S . -B $(PACKAGE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDCW_TESTS=OFF -DDCW_BENCH=OFF $(WERROR)
	cmake --build $(PACKAGE) -j $(JOBS) --target package

test-package: package
	tools/check_package.sh $(PACKAGE)

windows:
	@$(call configured,$(WINDOWS)) || cmake -S . -B $(WINDOWS) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(WERROR)
	cmake --build $(WINDOWS) -j $(JOBS)

# Wine keeps its own Windows installation in the build tree; its first start
# there sets it up (some seconds), before the tests are listed. The tests of the
# Windows build run under Wine; then this machine's build drives dcw2dmf.exe
# under Wine in tmux for a whole run and compares the files it writes with its own.
# Under a full load Wine now and then fails to start a test program at all (no
# line of output, within 10 ms): a test that fails is run again, three runs in
# all, and one that fails every time fails the run.
WINE_ENV = WINEPREFIX=$(CURDIR)/$(WINDOWS)/wine WINEDEBUG=-all
test-windows: windows build
	$(WINE_ENV) wineboot --init >/dev/null 2>&1
	cd $(WINDOWS) && $(WINE_ENV) ctest --output-on-failure --no-tests=error --timeout 600 \
	  --repeat until-pass:3 -j $(JOBS); \
	  status=$$?; $(WINE_ENV) wineserver -k; $(CURDIR)/tools/skipped_tests.sh $(CURDIR)/$(WINDOWS); exit $$status
	$(WINE_ENV) DCW_WINDOWS_BINARY=$(CURDIR)/$(WINDOWS)/dcw2dmf.exe $(RELEASE)/test_wine; \
	  status=$$?; $(WINE_ENV) wineserver -k; exit $$status

FUZZ_SECONDS ?= 120
.PHONY: fuzz
# Coverage-guided fuzzing of the conversion for a bounded time; findings land in
# fuzz/regressions/, which the test suite replays.
fuzz:
	@$(call configured,build/fuzz) || CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDCW_FUZZ=ON -DDCW_TESTS=OFF -DDCW_BENCH=OFF $(WERROR)
	cmake --build build/fuzz --target fuzz_conversion -j $(JOBS)
	mkdir -p build/fuzz/corpus
	build/fuzz/fuzz_conversion -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=20 -artifact_prefix=fuzz/regressions/ build/fuzz/corpus fuzz/corpus

.PHONY: pictures
# Regenerates the pictures of the README from a headless run on the demo tiles.
pictures: build
	$(RELEASE)/render_pictures docs/pictures
	$(RELEASE)/render_gis_picture docs/pictures

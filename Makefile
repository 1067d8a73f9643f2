# Front door: `make run` opens the window, `make test` runs every test (both install what is missing);
# also bench, screenshot, install, uninstall, package, the web build (web, serve-web, test-web) and the Windows
# build (windows, test-windows, package-windows).
BUILD_DIR ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# The end-to-end tests each run an X server and the program flat out: a few at a time is plenty.
TEST_JOBS ?= 2
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What building needs (the .deb too: dpkg-shlibdeps and file; Xlib and XTest for the pump, the test harness and the
# benchmark; the Wayland client library and wayland-scanner for the pump, the seat check and the Wayland harness,
# which reads sway's tree as JSON), and what the tests need beyond it (an X server, a window manager, xwininfo, wmctrl,
# the checkers of the package: desktop-file-validate, lintian, appstreamcli, man, and librsvg to draw the SVG icon; a
# headless sway and grim, and weston for a compositor without a seat).
BUILD_PACKAGES := cmake g++ make pkg-config python3 libsdl2-dev libsdl2-image-dev libgtest-dev libbenchmark-dev dpkg-dev file \
  libx11-dev libxtst-dev libwayland-dev libwayland-bin nlohmann-json3-dev
TEST_PACKAGES := xvfb x11-utils openbox wmctrl desktop-file-utils lintian appstream man-db librsvg2-bin sway grim weston

# The configurations are CMakePresets.json's: release here, windows, sanitize and fuzz below. CI adds warnings as
# errors.
CMAKE_FLAGS :=
ifneq ($(CI),)
CMAKE_FLAGS += -DKORVELIN_WARNINGS_AS_ERRORS=ON
endif

.PHONY: run test bench screenshot build configure build-deps test-deps install uninstall package

# Only the program: its tests and the benchmark are built by the targets that run them.
run: configure
	cmake --build $(BUILD_DIR) --target korvelin -j $(JOBS)
	./$(BUILD_DIR)/korvelin

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS)

bench: test-deps configure
	cmake --build $(BUILD_DIR) --target korvelin_bench -j $(JOBS)
	./$(BUILD_DIR)/bench/korvelin_bench

# The README's picture: the window a second after start, taken under a private Xvfb.
screenshot: test-deps configure
	cmake --build $(BUILD_DIR) --target korvelin korvelin_screenshot -j $(JOBS)
	./$(BUILD_DIR)/tests/e2e/korvelin_screenshot ./$(BUILD_DIR)/korvelin docs/screenshot.png 1000

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The end-to-end tests of korvelin.exe are registered only by test-windows, which names the cross build.
configure: build-deps
	cmake --preset release -B $(BUILD_DIR) $(CMAKE_FLAGS) -DKORVELIN_WINDOWS_BUILD=

# What `make install` put where. install_manifest.txt will not do: cpack and the packaging tests write it over
# with their scratch installs.
INSTALLED_LIST = $(BUILD_DIR)/installed_files.txt
# sudo only when the nearest existing folder of PREFIX is not ours to write.
PREFIX_SUDO = $(shell d='$(PREFIX)'; while [ ! -e "$$d" ]; do d=$$(dirname "$$d"); done; [ -w "$$d" ] || echo $(SUDO))

install: build
	$(PREFIX_SUDO) cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	cp $(BUILD_DIR)/install_manifest.txt $(INSTALLED_LIST)

# Removes the files of the last `make install` from this build folder, wherever PREFIX pointed then.
uninstall:
	@test -f $(INSTALLED_LIST) || { echo "No install from $(BUILD_DIR) on record"; exit 1; }
	@dir=$$(dirname "$$(head -n 1 $(INSTALLED_LIST))"); sudo=; [ -w "$$dir" ] || sudo="$(SUDO)"; \
	  xargs -r -d '\n' $$sudo rm -fv -- < $(INSTALLED_LIST)
	rm -f $(INSTALLED_LIST)

# The .deb of a Release build, left in $(BUILD_DIR).
package: build
	cmake --build $(BUILD_DIR) --target package

# Installs, through apt-get, only the packages that are not there yet.
define install_missing
	@missing=$$(for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing the missing packages:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi
endef

build-deps:
	$(call install_missing,$(BUILD_PACKAGES))

test-deps: build-deps
	$(call install_missing,$(TEST_PACKAGES))

# --- Windows: korvelin.exe cross-compiled with mingw-w64, tested under wine, shipped as a zip --------------------
WINDOWS_DIR ?= build-windows
# The cross compiler; dpkg-dev unpacks the Debian sources SDL2, SDL2_image and GoogleTest are built from, in the
# versions of the installed -dev packages. The tests run the programs under wine, the end-to-end ones on Xvfb under
# openbox, closed through wmctrl; wrestool (icoutils) and python3 read the executable's resources.
WINDOWS_PACKAGES := cmake ninja-build make g++-mingw-w64-x86-64 dpkg-dev libsdl2-dev libsdl2-image-dev libgtest-dev
WINDOWS_TEST_PACKAGES := wine64 xvfb x11-utils openbox wmctrl icoutils python3

.PHONY: windows test-windows package-windows windows-configure windows-deps windows-test-deps

windows: windows-configure
	cmake --build $(WINDOWS_DIR) --target korvelin -j $(JOBS)

# The dependencies are built once into a prefix outside the checkout, which later runs reuse; the configuration is
# CMakePresets.json's windows, with that prefix.
windows-configure: windows-deps
	prefix=$$(JOBS=$(JOBS) platforms/build_prefix.sh mingw) && \
	  cmake --preset windows -B $(WINDOWS_DIR) $(CMAKE_FLAGS) -DKORVELIN_MINGW_PREFIX="$$prefix"

# The unit tests under wine; then, from the X11 build, the end-to-end tests on korvelin.exe and on the zip.
test-windows: windows-test-deps package-windows test-deps
	cd $(WINDOWS_DIR) && ctest --output-on-failure -j $(TEST_JOBS)
	cmake --preset release -B $(BUILD_DIR) $(CMAKE_FLAGS) -DKORVELIN_WINDOWS_BUILD=$(abspath $(WINDOWS_DIR))
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest -L windows --output-on-failure -j $(TEST_JOBS)

# korvelin-<version>-windows-x64.zip, left in $(WINDOWS_DIR).
package-windows: windows-configure
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	cmake --build $(WINDOWS_DIR) --target package

windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))

windows-test-deps: windows-deps
	$(call install_missing,$(WINDOWS_TEST_PACKAGES))

# Reliability checks of the core: the unit tests under sanitizers, the fuzzer, and the program under valgrind.
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
VALGRIND_SECONDS ?= 5
# libFuzzer comes with clang's runtime libraries; memcheck runs the program on its own Xvfb
# and waits for its first readout with the build's korvelin_readout.
CHECK_PACKAGES := clang-14 libclang-rt-14-dev valgrind xvfb

.PHONY: sanitize fuzz valgrind check-deps

# The unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
sanitize: test-deps
	cmake --preset sanitize -B $(SANITIZE_DIR)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && UBSAN_OPTIONS=print_stacktrace=1 ctest -L unit --output-on-failure -j $(JOBS)

# The fuzzer over the ring, the drag handlers and the pointer router, with ASan and UBSan, for
# FUZZ_SECONDS; its corpus grows in $(FUZZ_DIR)/corpus, a failing input lands in $(FUZZ_DIR)/crashes.
fuzz: check-deps
	cmake --preset fuzz -B $(FUZZ_DIR)
	cmake --build $(FUZZ_DIR) --target ring_fuzz -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/crashes
	@echo "Fuzzing for $(FUZZ_SECONDS) s; the log is $(FUZZ_DIR)/fuzz.log"
	@cd $(FUZZ_DIR) || exit 1; status=0; \
	  ./fuzz/ring_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=crashes/ corpus > fuzz.log 2>&1 || status=$$?; \
	  if [ $$status -ne 0 ]; then tail -n 60 fuzz.log; fi; \
	  grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec)' fuzz.log; \
	  exit $$status

# The program itself for VALGRIND_SECONDS under memcheck; errors or definite leaks from our code fail it.
valgrind: check-deps configure
	cmake --build $(BUILD_DIR) --target korvelin korvelin_readout -j $(JOBS)
	tests/valgrind_run.sh $(BUILD_DIR)/korvelin tests/valgrind.supp $(VALGRIND_SECONDS) $(BUILD_DIR)/valgrind

check-deps: build-deps
	$(call install_missing,$(CHECK_PACKAGES))

# The web build: korvelin.js and korvelin.wasm beside their page in $(WEB_DIR), from Debian's emscripten, against
# SDL2, SDL2_image and GoogleTest built for WebAssembly once into a kept prefix (platforms/build_prefix.sh).
WEB_DIR ?= build-web
WEB_PORT ?= 8000
# dpkg-dev for apt-get source; the -dev packages say which source versions to build.
WEB_PACKAGES := emscripten cmake make ninja-build dpkg-dev libsdl2-dev libsdl2-image-dev libgtest-dev
# Debian's emscripten finds its own node modules (acorn, for optimised links) only through NODE_PATH; emcc
# would recheck its tools on every call, as its cache is read-only.
WEB_ENV := NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1

.PHONY: web web-configure web-deps serve-web test-web web-test-deps

web: web-configure
	$(WEB_ENV) cmake --build $(WEB_DIR) --target korvelin -j $(JOBS)

# The unit tests run under Node; Node 20 loads their .wasm only without its experimental fetch.
web-configure: web-deps
	@prefix=$$(JOBS=$(JOBS) platforms/build_prefix.sh wasm) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) $(CMAKE_FLAGS) -DCMAKE_FIND_ROOT_PATH="$$prefix" \
	    "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node);--no-experimental-fetch"

# Serves the page on this machine only; open the printed address in a browser.
serve-web: web
	@echo "Korvelin is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_DIR) $(WEB_PORT)

# The unit tests as WebAssembly under Node, then the page in headless Chromium against the X11 program's
# picture, taken under Xvfb by the desktop build's screenshot tool.
test-web: web-test-deps web build
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	cd $(WEB_DIR) && ctest --output-on-failure -j $(TEST_JOBS)
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && KORVELIN_WEB_DIR='$(abspath $(WEB_DIR))' KORVELIN_DESKTOP_DIR='$(abspath $(BUILD_DIR))' \
	  node --test --test-concurrency=1

web-deps:
	$(call install_missing,$(WEB_PACKAGES))

# Some builds of Node bring npm with them; Debian's comes as a package of its own.
web-test-deps: web-deps test-deps
	$(call install_missing,chromium)
	@command -v npm > /dev/null || { $(SUDO) apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q npm; }

# The C++ sources in the style of .clang-format: `make format` rewrites them, `make format-check` only reports.
FORMAT_PACKAGES := clang-format git
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.hpp')

.PHONY: format format-check format-deps

format: format-deps
	clang-format -i $(CXX_SOURCES)

format-check: format-deps
	clang-format --dry-run --Werror $(CXX_SOURCES)

format-deps:
	$(call install_missing,$(FORMAT_PACKAGES))

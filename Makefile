# Front door: `make run` opens the window, `make test` runs every test (both install what is missing);
# also bench, screenshot, install, uninstall, package, the web build (web, serve-web, test-web), the Windows
# build (windows, test-windows, package-windows) and the arm64 build (arm64, run-arm64, test-arm64, package-arm64).
# Every configuration, build and test run is CMakePresets.json's: this file installs what is missing and calls the
# presets. The folders below are the presets' binaryDir, named here for the programs run from them.
BUILD_DIR := build
PREFIX ?= /usr/local
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What the program alone builds from (`make run`): SDL2 and SDL2_image, Xlib and XInput for the X11 backend, the
# Wayland client library for the Wayland one. What the tests and the benchmark build from beyond it (the .deb too:
# dpkg-shlibdeps and file; GoogleTest, Google Benchmark, python3 for the pictures' generator, XTest for the test
# harness and the benchmark, wayland-scanner for the seat check and the Wayland harness, which reads sway's tree as
# JSON), and what the tests need to run (an X server, a window manager, xwininfo, wmctrl, the checkers of the package:
# desktop-file-validate, lintian, appstreamcli, man, and librsvg to draw the SVG icon; a headless sway and grim,
# weston for a compositor without a seat, and libdecor's cairo plugin for the title bar weston leaves to its clients).
PROGRAM_PACKAGES := cmake ninja-build g++ make pkg-config libsdl2-dev libsdl2-image-dev libx11-dev libxi-dev libwayland-dev
BUILD_PACKAGES := $(PROGRAM_PACKAGES) python3 libgtest-dev libbenchmark-dev dpkg-dev file libxtst-dev libwayland-bin \
  nlohmann-json3-dev
TEST_PACKAGES := xvfb x11-utils openbox wmctrl desktop-file-utils lintian appstream man-db librsvg2-bin sway grim weston \
  libdecor-0-plugin-1-cairo

.PHONY: run test bench bench-page screenshot build configure program-deps build-deps test-deps install uninstall \
  package

# Only the program, configured on its own (the program preset), so that playing needs none of the tests' and the
# benchmark's libraries. It has a build folder of its own: a build folder holds one configuration, so sharing
# $(BUILD_DIR) would drop the tests from it at each `make run` (ctest there would find none) and configure them
# back, rebuilding, at each `make test`; the price is the program built once in each folder.
PROGRAM_DIR := build-program
run: program-deps
	cmake --preset program
	cmake --build --preset program
	./$(PROGRAM_DIR)/korvelin

# Configures, builds and runs every test of the desktop build but those of the Windows build.
test: test-deps
	cmake --workflow --preset release

# The table of docs/performance.md, from BENCH_ROUNDS rounds in turns; with the page's row where $(WEB_DIR) holds a
# web build (the page's harness reads it with korvelin_readout and its node modules), the wine rows where
# build-windows held a windows build when the release tree was configured.
BENCH_ROUNDS ?= 5
bench: test-deps configure
	cmake --build --preset release --target korvelin_bench korvelin_readout
	if [ -f $(WEB_DIR)/korvelin.wasm ]; then cd tests/web && npm ci --no-audit --no-fund --loglevel=error; fi
	./$(BUILD_DIR)/bench/korvelin_bench --rounds=$(BENCH_ROUNDS)

# The page's caption in headless Chromium and the X11 program's in turns, PAGE_ROUNDS rounds, from the web build.
PAGE_ROUNDS ?= 3
bench-page: web web-test-deps configure
	cmake --build --preset release --target korvelin_page_bench korvelin_readout
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	./$(BUILD_DIR)/bench/korvelin_page_bench $(PAGE_ROUNDS)

# The README's picture: the window a second after start, taken under a private Xvfb.
screenshot: test-deps configure
	cmake --build --preset release --target korvelin korvelin_screenshot
	./$(BUILD_DIR)/tests/e2e/korvelin_screenshot ./$(BUILD_DIR)/korvelin docs/screenshot.png 1000

build: configure
	cmake --build --preset release

configure: build-deps
	cmake --preset release

# What `make install` put where. install_manifest.txt will not do: cpack and the packaging tests write it over
# with their scratch installs.
INSTALLED_LIST = $(BUILD_DIR)/installed_files.txt
# sudo only when the nearest existing folder of PREFIX is not ours to write.
PREFIX_SUDO = $(shell d='$(PREFIX)'; while [ ! -e "$$d" ]; do d=$$(dirname "$$d"); done; [ -w "$$d" ] || echo $(SUDO))

install: build
	$(PREFIX_SUDO) cmake --install $(BUILD_DIR) --prefix '$(PREFIX)'
	cp $(BUILD_DIR)/install_manifest.txt $(INSTALLED_LIST)

# Removes the files of the last `make install` from this build folder, wherever PREFIX pointed then.
uninstall:
	@test -f $(INSTALLED_LIST) || { echo "No install from $(BUILD_DIR) on record"; exit 1; }
	@dir=$$(dirname "$$(head -n 1 $(INSTALLED_LIST))"); sudo=; [ -w "$$dir" ] || sudo="$(SUDO)"; \
	  xargs -r -d '\n' $$sudo rm -fv -- < $(INSTALLED_LIST)
	rm -f $(INSTALLED_LIST)

# The .deb of a Release build, left in $(BUILD_DIR).
package: build
	cpack --preset release

# Installs, through apt-get, only what is not there yet. A package counts as there where an installed one provides
# it (sdl2-compat's libsdl2-compat-dev provides libsdl2-dev), as apt-get satisfy judges: asking for the name alone
# would put the provided package back in place of the one that provides it.
define install_missing
	@wanted="$$(echo $(1) | sed 's/ /, /g')"; \
	missing=$$(plan=$$(apt-get satisfy --simulate -q "$$wanted" 2>/dev/null) || { echo $(1); exit; }; \
	  echo "$$plan" | sed -n 's/^Inst \([^ ]*\).*/\1/p'); \
	if [ -n "$$missing" ]; then \
	  echo "Installing what is missing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get satisfy -y -q "$$wanted"; \
	fi
endef

program-deps:
	$(call install_missing,$(PROGRAM_PACKAGES))

build-deps:
	$(call install_missing,$(BUILD_PACKAGES))

test-deps: build-deps
	$(call install_missing,$(TEST_PACKAGES))

# --- Windows: korvelin.exe cross-compiled with mingw-w64, tested under wine, shipped as a zip and an installer ----
# The cross compiler and NSIS, which makes the installer; dpkg-dev unpacks the Debian sources SDL2, SDL2_image and GoogleTest are built from, in the
# versions of the installed -dev packages. The tests run the programs under wine, the end-to-end ones on Xvfb under
# openbox, closed through wmctrl; wrestool (icoutils) and python3 read the executable's resources.
WINDOWS_PACKAGES := cmake ninja-build make g++-mingw-w64-x86-64 nsis dpkg-dev libsdl2-dev libsdl2-image-dev libgtest-dev
WINDOWS_TEST_PACKAGES := wine64 xvfb x11-utils openbox wmctrl icoutils python3
# The libraries are built once into a prefix outside the checkout, which later runs reuse; the windows preset takes
# its path from the environment.
MINGW_PREFIX_ENV = prefix=$$(platforms/build_prefix.sh mingw) && KORVELIN_MINGW_PREFIX="$$prefix"

.PHONY: windows test-windows package-windows windows-configure windows-deps windows-test-deps

windows: windows-configure
	cmake --build --preset windows --target korvelin

windows-configure: windows-deps
	$(MINGW_PREFIX_ENV) cmake --preset windows

# The unit tests under wine and the zip; then, from the desktop build, the end-to-end tests on korvelin.exe and on
# the zip.
test-windows: windows-test-deps test-deps
	$(MINGW_PREFIX_ENV) cmake --workflow --preset windows
	cmake --workflow --preset windows-e2e

# korvelin-<version>-windows-x64.zip and korvelin-<version>-windows-x64-setup.exe, left in build-windows.
package-windows: windows-configure
	cmake --build --preset windows
	cpack --preset windows
	@echo "The Windows packages, in build-windows:"; ls -1 build-windows/korvelin-*-windows-x64.zip build-windows/korvelin-*-windows-x64-setup.exe

windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))

windows-test-deps: windows-deps
	$(call install_missing,$(WINDOWS_TEST_PACKAGES))

# --- Linux on arm64: korvelin cross-compiled with Debian's aarch64 GCC, tested under qemu-user, shipped as a .deb --
# The cross compiler and qemu-user; apt-get and dpkg-deb fetch and unpack the sysroot of Debian's arm64 packages;
# dpkg-shlibdeps (dpkg-dev) and file make the .deb's Depends; lintian checks it. The native end-to-end harness drives
# the emulated program on Xvfb (test-deps).
ARM64_PACKAGES := cmake ninja-build make g++-aarch64-linux-gnu qemu-user-static dpkg-dev file python3 libwayland-bin
ARM64_TEST_PACKAGES := lintian desktop-file-utils appstream man-db librsvg2-bin
# The sysroot is fetched once into the cache folder, which later runs reuse; the arm64 preset takes its path from
# the environment. A new sysroot (a Debian point release) configures the build folder afresh: its cache holds the
# old one's library paths, which CMake will not mix with the new ones.
ARM64_DIR := build-arm64
ARM64_SYSROOT_ENV = sysroot=$$(platforms/arm64/sysroot.sh) && \
  fresh=$$(grep -qxF "KORVELIN_ARM64_SYSROOT:UNINITIALIZED=$$sysroot" $(ARM64_DIR)/CMakeCache.txt 2>/dev/null || \
    echo --fresh) && KORVELIN_ARM64_SYSROOT="$$sysroot"

.PHONY: arm64 run-arm64 test-arm64 package-arm64 arm64-configure arm64-deps arm64-test-deps

arm64: arm64-configure
	cmake --build --preset arm64 --target korvelin

arm64-configure: arm64-deps
	$(ARM64_SYSROOT_ENV) cmake --preset arm64 $$fresh

# The unit and package tests under qemu (with the check for fused multiply-adds) and the .deb; then, from the
# desktop build, the end-to-end tests on the arm64 korvelin and on its .deb.
test-arm64: arm64-test-deps test-deps
	$(ARM64_SYSROOT_ENV) cmake --workflow --preset arm64 $$fresh
	cmake --workflow --preset arm64-e2e

# The arm64 program on this machine's display, under qemu-user with the build's sysroot.
run-arm64: arm64
	$(ARM64_DIR)/qemu_run.sh $(ARM64_DIR)/korvelin

# korvelin_<version>_arm64.deb, left in $(ARM64_DIR).
package-arm64: arm64-configure
	cmake --build --preset arm64
	cpack --preset arm64

arm64-deps:
	$(call install_missing,$(ARM64_PACKAGES))

arm64-test-deps: arm64-deps
	$(call install_missing,$(ARM64_TEST_PACKAGES))

# --- Other systems: Debian 13, and SDL3 through sdl2-compat, each a root of that release's packages made here -----
# Each root holds what `make test` needs there, from the machine's own archives, made once by mmdebstrap and kept
# outside the checkout (platforms/debian_root.sh); the checkout is copied in and ROOT_COMMAND runs there
# (platforms/in_root.sh), `make test` by default: `make test-debian13 ROOT_COMMAND="ctest --test-dir build -L e2e"`
# runs one label again. SDL3's root has sdl2-compat's libsdl2-compat-dev, which provides libsdl2-dev.
ROOT_COMMAND ?= make test
# Debian 13 installs libdecor's GTK plugin with SDL by default; the roots have it, as a user's machine does, beside
# the cairo plugin of TEST_PACKAGES, so that the title bar's row shows which of the two the program takes.
ROOT_PACKAGES = $(BUILD_PACKAGES) $(TEST_PACKAGES) libdecor-0-plugin-1-gtk
IN_ROOT = $(SUDO) env CI="$${CI:-}" platforms/in_root.sh "$$root" $(ROOT_COMMAND)

.PHONY: test-debian13 test-sdl3 root-deps

test-debian13: root-deps
	root=$$($(SUDO) platforms/debian_root.sh debian13 trixie $(ROOT_PACKAGES)) && $(IN_ROOT)

test-sdl3: root-deps
	root=$$($(SUDO) platforms/debian_root.sh debian13-sdl3 trixie \
	  $(subst libsdl2-dev,libsdl2-compat-dev,$(ROOT_PACKAGES))) && $(IN_ROOT)

root-deps:
	$(call install_missing,mmdebstrap git)

# Reliability checks of the core: the unit tests under sanitizers, the fuzzer, and the program under valgrind.
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
VALGRIND_SECONDS ?= 5
# libFuzzer comes with clang's runtime libraries, the release's own version of both (the fuzz preset takes the newest
# clang that links it); memcheck runs the program on its own Xvfb and waits for its first readout with the build's
# korvelin_readout.
CHECK_PACKAGES := clang libclang-rt-dev valgrind xvfb

.PHONY: sanitize fuzz valgrind check-deps

# The unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
sanitize: test-deps
	cmake --workflow --preset sanitize

# The fuzzer over the ring, the drag handlers and the pointer router, with ASan and UBSan, for
# FUZZ_SECONDS; its corpus grows in $(FUZZ_DIR)/corpus, a failing input lands in $(FUZZ_DIR)/crashes.
fuzz: check-deps
	cmake --workflow --preset fuzz
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The program itself for VALGRIND_SECONDS under memcheck; errors or definite leaks from our code fail it.
valgrind: check-deps configure
	cmake --build --preset release --target korvelin korvelin_readout
	tests/valgrind_run.sh $(BUILD_DIR)/korvelin tests/valgrind.supp $(VALGRIND_SECONDS) $(BUILD_DIR)/valgrind

check-deps: build-deps
	$(call install_missing,$(CHECK_PACKAGES))

# The web build: korvelin.js and korvelin.wasm beside their page, its app manifest, icons and service worker in
# $(WEB_DIR) (the web_page target), from Debian's emscripten, against SDL2, SDL2_image and GoogleTest built for
# WebAssembly once into a kept prefix outside the checkout, whose path the web preset takes from the environment.
WEB_DIR := build-web
WEB_PORT ?= 8000
# dpkg-dev for apt-get source; the -dev packages say which source versions to build.
WEB_PACKAGES := emscripten cmake make ninja-build dpkg-dev libsdl2-dev libsdl2-image-dev libgtest-dev
WASM_PREFIX_ENV = prefix=$$(platforms/build_prefix.sh wasm) && KORVELIN_WASM_PREFIX="$$prefix"

.PHONY: web web-configure web-deps serve-web test-web web-test-deps

web: web-configure
	cmake --build --preset web --target web_page

web-configure: web-deps
	$(WASM_PREFIX_ENV) cmake --preset web

# Serves the page on this machine only; open the printed address in a browser.
serve-web: web
	@echo "Korvelin is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_DIR) $(WEB_PORT)

# The unit tests as WebAssembly under Node, then the page in headless Chromium against the X11 program's
# picture, taken under Xvfb by the desktop build's screenshot tool.
test-web: web-test-deps build
	$(WASM_PREFIX_ENV) cmake --workflow --preset web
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

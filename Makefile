# Front door: `make run` opens the window, `make test` runs every test (both install what is missing);
# also bench, screenshot, install, uninstall and package.
BUILD_DIR ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# The end-to-end tests each run an X server and the program flat out: a few at a time is plenty.
TEST_JOBS ?= 2
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What building needs (the .deb too: dpkg-shlibdeps and file; Xlib and XTest for the pump, the test harness and the
# benchmark; the Wayland client library and wayland-scanner for the pump, the seat check and the Wayland harness,
# which reads sway's tree as JSON), and what the tests need beyond it (an X server, a window manager, xwininfo, the
# checkers of the package: desktop-file-validate, lintian, appstreamcli, man, and librsvg to draw the SVG icon; a
# headless sway and grim, and weston for a compositor without a seat).
BUILD_PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libgtest-dev libbenchmark-dev dpkg-dev file \
  libx11-dev libxtst-dev libwayland-dev libwayland-bin nlohmann-json3-dev
TEST_PACKAGES := xvfb x11-utils openbox desktop-file-utils lintian appstream man-db librsvg2-bin sway grim weston

CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Release
ifneq ($(CI),)
CMAKE_FLAGS += -DKORVELIN_WARNINGS_AS_ERRORS=ON
endif

.PHONY: run test bench screenshot build configure build-deps test-deps install uninstall package

run: build
	./$(BUILD_DIR)/korvelin

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS)

bench: test-deps build
	./$(BUILD_DIR)/bench/korvelin_bench

# The README's picture: the window a second after start, taken under a private Xvfb.
screenshot: test-deps build
	./$(BUILD_DIR)/tests/e2e/korvelin_screenshot ./$(BUILD_DIR)/korvelin docs/screenshot.png 1000

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: build-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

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
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELIN_WARNINGS_AS_ERRORS=ON \
	  -DKORVELIN_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && UBSAN_OPTIONS=print_stacktrace=1 ctest -L unit --output-on-failure -j $(JOBS)

# The fuzzer over the ring, the drag handlers and the pointer router, with ASan and UBSan, for
# FUZZ_SECONDS; its corpus grows in $(FUZZ_DIR)/corpus, a failing input lands in $(FUZZ_DIR)/crashes.
fuzz: check-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DKORVELIN_FUZZ=ON -DKORVELIN_SANITIZE=ON -DKORVELIN_WARNINGS_AS_ERRORS=ON -DBUILD_TESTING=OFF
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
valgrind: check-deps build
	tests/valgrind_run.sh $(BUILD_DIR)/korvelin tests/valgrind.supp $(VALGRIND_SECONDS) $(BUILD_DIR)/valgrind

check-deps: build-deps
	$(call install_missing,$(CHECK_PACKAGES))

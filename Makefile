# Front door: `make run` opens the window, `make test` runs every test (both install what is missing);
# also bench, screenshot, install, uninstall and package.
BUILD_DIR ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# The end-to-end tests each run an X server and the program flat out: a few at a time is plenty.
TEST_JOBS ?= 2
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What building needs (the .deb too: dpkg-shlibdeps and file), and what the tests need beyond it (an X server
# and tools to drive it).
BUILD_PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libgtest-dev libbenchmark-dev dpkg-dev file
TEST_PACKAGES := xvfb xdotool x11-utils libx11-dev libxtst-dev imagemagick openbox wmctrl desktop-file-utils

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

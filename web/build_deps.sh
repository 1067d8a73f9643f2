#!/usr/bin/env bash
# Builds SDL2, SDL2_image and GoogleTest for WebAssembly once, from Debian's sources, into a kept prefix; prints it.
#
# usage: web/build_deps.sh CACHE_DIR JOBS
# The prefix is CACHE_DIR/wasm-<key>: the key hashes the source versions, emscripten's version and this script,
# so a new version of any of them builds a new prefix and a finished one is reused as it stands.
set -euo pipefail

cache=$1
jobs=$2
script=$(readlink -f "$0")
sudo=$([ "$(id -u)" = 0 ] || echo sudo)

# The same versions as the desktop build's libraries: the -dev packages say which.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
sdl_version=$(source_version libsdl2-dev)
image_version=$(source_version libsdl2-image-dev)
gtest_version=$(source_version libgtest-dev)
emcc_version=$(emcc --version | head -n 1)
key=$(printf '%s\n' "$sdl_version" "$image_version" "$gtest_version" "$emcc_version" "$(sha256sum < "$script")" |
  sha256sum | cut -c 1-16)
prefix=$cache/wasm-$key
stamp=$prefix/.built

mkdir -p "$cache"
# Two builds at once wait for each other rather than build the same prefix twice.
exec 9> "$prefix.lock"
flock 9
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

log=$cache/wasm-$key.log
echo "Building SDL2 $sdl_version, SDL2_image $image_version and GoogleTest $gtest_version for WebAssembly" \
  "into $prefix (a few minutes, once; the log is $log)" >&2
work=$cache/wasm-$key.work
rm -rf "$work" "$prefix"
mkdir -p "$work"
exec 4>&1 3>&2 > "$log" 2>&1
trap 'echo "The WebAssembly dependencies did not build; the end of $log:" >&3; tail -n 40 "$log" >&3' ERR

# apt-get source needs a deb-src entry: the same archives as the machine's own list.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  entry=/etc/apt/sources.list.d/korvelin-deb-src.sources
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$entry" > /dev/null
  $sudo apt-get update -q
fi
(cd "$work" && apt-get source -q "libsdl2=$sdl_version" "libsdl2-image=$image_version")

# Only what the program uses: video (the canvas), events, timers and files (in memory). No audio, joystick,
# haptic, sensor, power, locale, threads or GL: fewer configure checks, nothing started behind the program's back.
# The dummy video driver stays for the toolkit's unit tests.
# EMCC_SKIP_SANITY_CHECK: emcc rechecks its tools on every call when its cache is read-only, as Debian's is.
export EMCC_SKIP_SANITY_CHECK=1
emcmake cmake -G Ninja -S "$work"/libsdl2-[0-9]*/ -B "$work/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_THREADS=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF \
  -DSDL_OPENGLES=OFF -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_SYSTEM_ICONV=OFF \
  -DSDL_CCACHE=OFF
cmake --build "$work/sdl2-build" -j "$jobs"
cmake --install "$work/sdl2-build"

# GIF (the bead) and ICO (the icon, with BMP) are built into SDL2_image; nothing else is needed.
emcmake cmake -G Ninja -S "$work"/libsdl2-image-[0-9]*/ -B "$work/image-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BMP=ON \
  -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
cmake --build "$work/image-build" -j "$jobs"
cmake --install "$work/image-build"

# GoogleTest from the sources libgtest-dev ships; the tests throw, so exceptions are on.
emcmake cmake -G Ninja -S /usr/src/googletest -B "$work/gtest-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions
cmake --build "$work/gtest-build" -j "$jobs"
cmake --install "$work/gtest-build"

touch "$stamp"
rm -rf "$work"
trap - ERR
exec 1>&4 2>&3
echo "$prefix"

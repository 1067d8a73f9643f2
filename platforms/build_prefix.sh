#!/usr/bin/env bash
# Builds SDL2, SDL2_image and GoogleTest for a cross build, from Debian's sources, once, into a kept prefix; prints it.
#
# usage: platforms/build_prefix.sh TARGET     TARGET: mingw (64-bit Windows) or wasm (WebAssembly); the arm64 build
#                                             takes Debian's own arm64 packages instead (platforms/arm64/sysroot.sh)
#
# The prefix is CACHE/TARGET-<key>, CACHE being ${KORVELIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin}. The key
# hashes what the libraries are built from: their source versions, the compiler's version, the toolchain file and
# the build options below. A change to any of them builds a new prefix beside the old ones, while an edit elsewhere
# in this script reuses what is there. A stamp file written last marks a prefix as complete, so a build that broke
# off is redone; two runs for one prefix wait for each other. The build's log stays at CACHE/TARGET-<key>.log.
# The sources come through an apt of its own on a state folder in the cache, CACHE/source-apt, reading deb-src
# entries for the machine's own archives: the machine's apt sources stay as they are, and nothing needs sudo.
# JOBS sets the parallelism (every core by default). Only the prefix goes to stdout.
set -euo pipefail

target=${1:-}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
cache=${KORVELIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin}

say() { echo "build_prefix.sh $target: $*" >&2; }
# shellcheck source=platforms/kept_folder.sh
. "$here/kept_folder.sh"
# shellcheck source=platforms/private_apt.sh
. "$here/private_apt.sh"

# The prefix of `key` in the cache, its stamp, work folder and log; one build of it at a time (a second run waits for
# the first), and a prefix already complete is printed and taken as it stands.
take_prefix() {
  prefix=$cache/$target-$1
  stamp=$prefix/.korvelin-prefix-complete
  work=$cache/$target-$1.work
  log=$cache/$target-$1.log
  take_kept "$prefix" "$stamp"
}

# The same versions as the desktop build's libraries, so that every build runs the same library code: the installed
# -dev packages say which.
source_version() {
  local version
  version=$(dpkg-query -W -f='${db:Status-Status} ${source:Version}' "$1" 2>/dev/null | sed -n 's/^installed //p')
  [ -n "$version" ] || { say "$1 is not installed; its version says which sources to build"; exit 1; }
  echo "$version"
}

# Per target: the toolchain, the compiler that names the key, how a later package finds the earlier ones in the
# prefix ({prefix} stands for it), and each package's options.
case $target in
  mingw)
    toolchain=$here/windows/mingw-w64-x86_64.cmake
    compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
    find_options=("-DKORVELIN_MINGW_PREFIX={prefix}")
    # DLLs beside korvelin.exe, which the zip carries.
    sdl_options=(-DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF)
    # GIF and ICO decoding are built into SDL2_image; nothing else is needed.
    image_options=(-DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_JPG=OFF
      -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF)
    gtest_options=(-DBUILD_GMOCK=OFF)
    ;;
  wasm)
    # The toolchain file of the emscripten on the PATH (the web preset's platforms/web/emscripten.cmake reads it too).
    toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
    # emcc rechecks its tools on every call when its cache is read-only, as Debian's is.
    export EMCC_SKIP_SANITY_CHECK=1
    compiler=$(emcc --version | head -n 1)
    find_options=("-DCMAKE_FIND_ROOT_PATH={prefix}")
    # Static, and only what the program uses: video (the canvas), events, timers and files (in memory). No audio,
    # joystick, haptic, sensor, power, locale, threads or GL: fewer configure checks, nothing started behind the
    # program's back. The dummy video driver stays for the toolkit's unit tests.
    sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_AUDIO=OFF
      -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF
      -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_THREADS=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF
      -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_SYSTEM_ICONV=OFF -DSDL_CCACHE=OFF)
    # GIF (the bead) and ICO (the icon, with BMP) are built into SDL2_image; nothing else is needed.
    image_options=(-DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
      -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF
      -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_PNM=OFF
      -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
      -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF)
    # The tests throw, which emscripten leaves off unless told; a page has no threads.
    gtest_options=(-DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions)
    ;;
  *)
    echo "usage: $0 mingw|wasm" >&2
    exit 2
    ;;
esac

sdl_version=$(source_version libsdl2-dev)
image_version=$(source_version libsdl2-image-dev)
gtest_version=$(source_version libgtest-dev)
# Comments and blank lines of the toolchain file change nothing that is built.
key=$({
  echo "$target libsdl2 $sdl_version libsdl2-image $image_version googletest $gtest_version"
  echo "$compiler"
  grep -v -E '^[[:space:]]*(#|$)' "$toolchain"
  echo "${find_options[*]}"
  echo "${sdl_options[*]}"
  echo "${image_options[*]}"
  echo "${gtest_options[*]}"
} | sha256sum | cut -c 1-16)
mkdir -p "$cache"
take_prefix "$key"

say "building SDL2 $sdl_version, SDL2_image $image_version and GoogleTest $gtest_version into $prefix" \
  "(minutes, once; the log is $log)"
rm -rf "$prefix" "$work"
mkdir -p "$work"
log_to "$log"

# The machine's own archives as deb-src entries, for apt-get source alone.
stage "fetching the sources of SDL2, SDL2_image and GoogleTest from Debian's archives"
private_apt "$cache/source-apt" 's/^Types: deb$/Types: deb-src/'
(cd "$work" && "${apt[@]}" source "libsdl2=$sdl_version" "libsdl2-image=$image_version" "googletest=$gtest_version")
flock -u 8

# Each package: configured with the toolchain, built and installed into the prefix, where the next one finds it.
build() {
  local name=$1 source=$2
  shift 2
  stage "$name: configuring for $target"
  cmake -G Ninja -S "$source" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${find_options[@]//\{prefix\}/$prefix}" "$@"
  stage "$name: building"
  cmake --build "$work/build-$name" -j "$jobs"
  stage "$name: installing into the prefix"
  cmake --install "$work/build-$name"
}
build sdl2 "$(echo "$work"/libsdl2-[0-9]*/)" "${sdl_options[@]}"
build sdl2_image "$(echo "$work"/libsdl2-image-[0-9]*/)" "${image_options[@]}"
build googletest "$(echo "$work"/googletest-[0-9]*/)" "${gtest_options[@]}"

rm -rf "$work"
printf 'libsdl2 %s\nlibsdl2-image %s\ngoogletest %s\n%s\n' "$sdl_version" "$image_version" "$gtest_version" \
  "$compiler" >"$stamp"
log_end
echo "$prefix"

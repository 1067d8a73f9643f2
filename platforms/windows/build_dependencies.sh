#!/usr/bin/env bash
# Builds SDL2, SDL2_image and GoogleTest for 64-bit Windows from Debian's source packages, once, into a prefix
# kept outside the checkout; prints the prefix's path on stdout (everything else goes to stderr).
#
# The prefix is named after the three source versions and this script and the toolchain file, so a new Debian
# update or a change here builds anew and an old prefix is never taken for a new one. A stamp file written last
# marks a prefix as complete; a build that broke off leaves none and is redone.
# JOBS sets the build's parallelism; KORVELIN_CACHE, XDG_CACHE_HOME or HOME where the prefix goes.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64-x86_64.cmake
jobs=${JOBS:-$(nproc)}
cache=${KORVELIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin}
sudo=
[ "$(id -u)" = 0 ] || sudo=sudo

say() { echo "build_dependencies: $*" >&2; }

# apt-get source needs deb-src entries; they mirror the machine's own Debian entries.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local own=/etc/apt/sources.list.d/debian.sources
    [ -f "$own" ] || { say "no $own to copy the source entries from"; exit 1; }
    say "adding the deb-src entries apt-get source needs"
    sed 's/^Types: deb$/Types: deb-src/' "$own" | $sudo tee /etc/apt/sources.list.d/korvelin-deb-src.sources >/dev/null
    $sudo apt-get update -q >&2
}

# The newest version of a source package that apt knows of.
source_version() {
    local newest= version
    for version in $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p'); do
        if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
            newest=$version
        fi
    done
    [ -n "$newest" ] || { say "apt knows no source package $1"; exit 1; }
    echo "$newest"
}

ensure_deb_src
sdl2_version=$(source_version libsdl2)
image_version=$(source_version libsdl2-image)
gtest_version=$(source_version googletest)
key=$({ echo "libsdl2 $sdl2_version libsdl2-image $image_version googletest $gtest_version"
        cat "$0" "$toolchain"; } | sha256sum | cut -c1-16)
prefix=$cache/mingw-$key
stamp=$prefix/korvelin-dependencies.stamp

mkdir -p "$cache"
# One build at a time per cache; a second run waits, then finds the stamp.
exec 9>"$cache/mingw.lock"
flock 9

if [ ! -f "$stamp" ]; then
    say "building SDL2 $sdl2_version, SDL2_image $image_version and GoogleTest $gtest_version into $prefix"
    work=$cache/mingw-$key.work
    rm -rf "$prefix" "$work"
    mkdir -p "$work"
    log=$work/build.log
    # Each step's output goes to the log; on failure its end is shown.
    run() {
        if ! "$@" >>"$log" 2>&1; then
            tail -n 40 "$log" >&2
            say "failed: $*  (whole log: $log)"
            exit 1
        fi
    }
    # Each package: fetched and unpacked, configured with the toolchain, built and installed into the prefix.
    build() {
        local package=$1 version=$2
        shift 2
        mkdir -p "$work/src-$package"
        (cd "$work/src-$package" && run apt-get source -q "$package=$version")
        local source
        source=$(find "$work/src-$package" -maxdepth 1 -mindepth 1 -type d | head -n 1)
        [ -d "$source" ] || { say "no unpacked source of $package in $work/src-$package"; exit 1; }
        run cmake -S "$source" -B "$work/build-$package" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DKORVELIN_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
        run cmake --build "$work/build-$package" -j "$jobs"
        run cmake --install "$work/build-$package"
    }
    build libsdl2 "$sdl2_version" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
    # GIF and ICO decoding are built into SDL2_image; nothing else is needed.
    build libsdl2-image "$image_version" -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
    build googletest "$gtest_version" -DBUILD_GMOCK=OFF
    printf 'libsdl2 %s\nlibsdl2-image %s\ngoogletest %s\n' "$sdl2_version" "$image_version" "$gtest_version" >"$stamp"
    rm -rf "$work"
    say "done"
fi

echo "$prefix"

#!/bin/sh
# Unpacks a cross build's .deb into an empty folder, for the tests that run its program, after checking that it is
# for ARCHITECTURE, holds a program of that machine, and needs the same packages as this machine's .deb: the same
# libraries, in the versions of one Debian release.
# Usage: deb_unpack_test.sh DEB ARCHITECTURE NATIVE_DEB_DIR SCRATCH_DIR
set -eu
deb=$1 architecture=$2 native_dir=$3 scratch=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$deb" ] || fail "no $deb (make package-$architecture builds it)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ] || fail "Architecture is $(dpkg-deb -f "$deb" Architecture)"
set -- "$native_dir"/*.deb
[ -f "$1" ] || fail "no .deb of this machine in $native_dir"
depends=$(dpkg-deb -f "$deb" Depends)
native_depends=$(dpkg-deb -f "$1" Depends)
echo "Depends: $depends"
[ -n "$depends" ] || fail "$deb has no Depends"
[ "$depends" = "$native_depends" ] || fail "Depends differs from $(basename "$1")'s: $native_depends"

rm -rf "$scratch"
mkdir -p "$scratch"
dpkg-deb -x "$deb" "$scratch/root"
case $architecture in
    arm64) machine="ARM aarch64" ;;
    *) fail "no machine known for $architecture" ;;
esac
file -L "$scratch/root/usr/games/korvelin" | grep -q "ELF 64-bit LSB .*, $machine," ||
    fail "the packaged program is not an $machine program: $(file -L "$scratch/root/usr/games/korvelin")"
echo "unpacked $(basename "$deb"): $(find "$scratch/root" -type f | wc -l) files"

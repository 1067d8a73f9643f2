#!/bin/sh
# Builds the .deb with cpack into a scratch folder and unpacks its files into root/ there, for the tests that read it.
# Usage: build_deb.sh CPACK CPACK_CONFIG CONFIG SCRATCH_DIR
set -eu
cpack=$1 cpack_config=$2 config=$3 scratch=$4

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" -G DEB --config "$cpack_config" -C "$config" -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    exit 1
}
set -- "$scratch"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: cpack made $# packages: $*" >&2; exit 1; }
dpkg-deb -x "$1" "$scratch/root"
echo "built and unpacked $(basename "$1")"

#!/bin/sh
# Unpacks the Windows zip into an empty folder and checks that it holds one folder of its own name with exactly the
# program, the DLLs it loads and the licence in it.
# Usage: zip_unpack_test.sh ZIP SCRATCH_DIR
set -eu
zip=$1 scratch=$2

[ -f "$zip" ] || { echo "FAIL: no $zip (make package-windows builds it)" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$scratch" && cmake -E tar xf "$zip")
top=$(basename "$zip" .zip)
found=$(cd "$scratch" && find . -mindepth 1 | LC_ALL=C sort)
expected=$(for entry in "" /LICENSE.txt /SDL2.dll /SDL2_image.dll /korvelin.exe /libgcc_s_seh-1.dll /libstdc++-6.dll \
               /libwinpthread-1.dll; do echo "./$top$entry"; done | LC_ALL=C sort)
if [ "$found" != "$expected" ]; then
    printf 'FAIL: %s holds\n%s\ninstead of\n%s\n' "$zip" "$found" "$expected" >&2
    exit 1
fi
echo "unpacked $(basename "$zip"): $(echo "$found" | wc -l) entries, as expected"

#!/bin/sh
# korvelin.exe as Windows sees it before it runs: a window program (no console), the window icon as its own icon, a
# version block with the project's version, and a manifest that makes it aware of each monitor's scale.
# Usage: exe_resources_test.sh EXE ICO VERSION OBJDUMP
set -eu
exe=$1 ico=$2 version=$3 objdump=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$objdump" -p "$exe" | grep -Eq '^Subsystem[[:space:]]+00000002' || fail "$exe is not a window program (subsystem 2)"

# The ICO holds one image; the executable's icon resource 1 is that image, byte for byte.
[ "$(od -An -tu2 -j4 -N2 "$ico" | tr -d ' ')" = 1 ] || fail "$ico holds more than one image; compare each"
tail -c +23 "$ico" >"$scratch/ico_image"
wrestool -x --raw --type=3 --name=1 "$exe" >"$scratch/exe_image" || fail "no icon resource in $exe"
cmp -s "$scratch/ico_image" "$scratch/exe_image" || fail "the icon of $exe differs from $ico"
wrestool -l --type=14 "$exe" | grep -q "name='IDI_ICON1'" || fail "no icon group IDI_ICON1 in $exe"

# The version block's texts are UTF-16.
wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' ' ' >"$scratch/version"
for field in FileVersion ProductVersion; do
    grep -Eq "$field +$(echo "$version" | sed 's/\./\\./g') " "$scratch/version" ||
        fail "$field is not $version in: $(cat "$scratch/version")"
done

wrestool -x --raw --type=24 --name=1 "$exe" >"$scratch/manifest" || fail "no manifest resource 1 in $exe"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$scratch/manifest" ||
    fail "the manifest is not well-formed XML"
grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$scratch/manifest" || fail "the manifest does not ask for PerMonitorV2"
grep -q '<dpiAware[^>]*>true/pm<' "$scratch/manifest" || fail "the manifest lacks the older per-monitor setting"
echo "$exe: window program, icon, version $version, per-monitor DPI-aware manifest"

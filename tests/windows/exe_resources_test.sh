#!/bin/sh
# korvelin.exe as Windows sees it before it runs: a window program (no console), the window icon as its own icon, a
# version block with the project's version, and a manifest that makes it aware of each monitor's scale.
# Usage: exe_resources_test.sh EXE ICO VERSION OBJDUMP
set -eu
exe=$1 ico=$2 version=$3 objdump=$4
. "$(dirname "$0")/resource_checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$objdump" -p "$exe" | grep -Eq '^Subsystem[[:space:]]+00000002' || fail "$exe is not a window program (subsystem 2)"

check_icon "$exe" "$ico"
wrestool -l --type=14 "$exe" | grep -q "name='IDI_ICON1'" || fail "no icon group IDI_ICON1 in $exe"
check_version "$exe" "$version"

wrestool -x --raw --type=24 --name=1 "$exe" >"$scratch/manifest" || fail "no manifest resource 1 in $exe"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$scratch/manifest" ||
    fail "the manifest is not well-formed XML"
grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$scratch/manifest" || fail "the manifest does not ask for PerMonitorV2"
grep -q '<dpiAware[^>]*>true/pm<' "$scratch/manifest" || fail "the manifest lacks the older per-monitor setting"
echo "$exe: window program, icon, version $version, per-monitor DPI-aware manifest"

#!/bin/sh
# Installs korvelin into a scratch tree and checks what lands there: the executable, a valid desktop entry, the icon.
# Usage: install_layout_test.sh CMAKE BUILD_DIR CONFIG SCRATCH_DIR PNG_ASSET
set -eu
cmake=$1 build=$2 config=$3 scratch=$4 png_asset=$5

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
"$cmake" --install "$build" --config "$config" --prefix "$scratch/usr" >/dev/null
cd "$scratch"

expected="./usr/bin/korvelin
./usr/share/applications/org.korvelin.Korvelin.desktop
./usr/share/icons/hicolor/32x32/apps/org.korvelin.Korvelin.png"
actual=$(find . -type f | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files are
$actual
expected
$expected"
[ -x usr/bin/korvelin ] || fail "usr/bin/korvelin is not executable"
cmp usr/share/icons/hicolor/32x32/apps/org.korvelin.Korvelin.png "$png_asset" || fail "the icon is not the PNG asset"

# Errors make the validator fail; warnings and hints only print, so any output at all counts as failure.
entry=usr/share/applications/org.korvelin.Korvelin.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# The keys that tie the entry to the installed files and to the running window.
for line in Name=Korvelin Exec=korvelin Icon=org.korvelin.Korvelin Terminal=false Type=Application \
            StartupWMClass=korvelin; do
    grep -qx "$line" "$entry" || fail "$entry lacks $line"
done
grep -q '^Comment=.' "$entry" || fail "$entry has no Comment"
grep -q '^Categories=.*Game;' "$entry" || fail "$entry is not listed under Game"
echo "install layout and desktop entry OK"

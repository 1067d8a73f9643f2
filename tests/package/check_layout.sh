#!/bin/sh
# Checks an installed tree, from cmake --install or the unpacked .deb: the files and where they lie, the game, the
# desktop entry and that its Exec finds the game, and an icon of its own size in every size folder.
# Usage: KORVELIN_ICON_SIZES="16 24 ..." check_layout.sh ROOT PREFIX PNG_ASSET
#   the files lie under ROOT/PREFIX and are meant to run from PREFIX (ROOT is empty for a plain install); the sizes
#   are cmake/icon_sizes.cmake's, which the tests pass on
set -eu
root=$1 prefix=$2 png_asset=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

top=$root$prefix
[ -d "$top" ] || fail "no folder $top"
icons=share/icons/hicolor
sizes=${KORVELIN_ICON_SIZES:?the icon sizes of cmake/icon_sizes.cmake}
expected=$( {
    echo games/korvelin
    echo share/applications/org.korvelin.Korvelin.desktop
    echo share/doc/korvelin/changelog.gz
    echo share/doc/korvelin/copyright
    for size in $sizes; do echo "$icons/${size}x$size/apps/org.korvelin.Korvelin.png"; done
    echo "$icons/scalable/apps/org.korvelin.Korvelin.svg"
    echo share/man/man6/korvelin.6.gz
    echo share/metainfo/org.korvelin.Korvelin.metainfo.xml
} | LC_ALL=C sort)
actual=$(cd "$top" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "under $top lie
$actual
expected
$expected"
[ -x "$top/games/korvelin" ] || fail "games/korvelin is not executable"

for size in $sizes; do
    icon=$top/$icons/${size}x$size/apps/org.korvelin.Korvelin.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" \
        || fail "$icon is $(file -b "$icon")"
done
cmp "$top/$icons/32x32/apps/org.korvelin.Korvelin.png" "$png_asset" || fail "the 32 px icon is not the PNG asset"
file -b "$top/$icons/scalable/apps/org.korvelin.Korvelin.svg" | grep -q '^SVG Scalable Vector Graphics image' \
    || fail "the scalable icon is no SVG"

# Errors make the validator fail; warnings and hints only print, so any output at all counts as failure.
entry=$top/share/applications/org.korvelin.Korvelin.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# The keys that tie the entry to the installed files and to the running window.
for line in Name=Korvelin Icon=org.korvelin.Korvelin Terminal=false Type=Application StartupWMClass=korvelin; do
    grep -qx "$line" "$entry" || fail "$entry lacks $line"
done
grep -q '^Comment=.' "$entry" || fail "$entry has no Comment"
grep -q '^Categories=.*Game;' "$entry" || fail "$entry is not listed under Game"

# Exec names the game by its absolute path, in double quotes when the path holds a space or the like; inside them
# a backslash escapes the next character, after the string rule has turned each doubled backslash into one.
exec=$(sed -n 's/^Exec=//p' "$entry")
case $exec in
    \"*\") program=$(printf '%s\n' "$exec" | sed -e 's/^"//' -e 's/"$//' -e 's/\\\\/\\/g' -e 's/\\\(.\)/\1/g') ;;
    *) program=$exec ;;
esac
program=$(printf '%s\n' "$program" | sed 's/%%/%/g')
[ "$program" = "$prefix/games/korvelin" ] || fail "Exec=$exec runs '$program', not $prefix/games/korvelin"
[ -x "$root$program" ] || fail "Exec=$exec: no program there"
echo "layout under $top OK, Exec=$exec"

#!/bin/sh
# Checks the .deb build_deb.sh made: its control fields, shared library dependencies, and the files it holds.
# Usage: deb_layout_test.sh SCRATCH_DIR PNG_ASSET VERSION
set -eu
scratch=$1 png_asset=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

set -- "$scratch"/*.deb
deb=$1
[ "$(basename "$deb")" = "korvelin_${version}_$(dpkg --print-architecture).deb" ] || fail "unexpected name $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = korvelin ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# dpkg-shlibdeps names the library packages with the lowest versions that provide every symbol used.
depends=$(field Depends)
echo "Depends: $depends"
# Each name is an extended regular expression, hence the escaped plus signs.
for library in 'libsdl2-2\.0-0' 'libsdl2-image-2\.0-0' libc6 'libstdc\+\+6'; do
    echo "$depends" | grep -Eq "(^|, )$library \(>= [^)]+\)" || fail "Depends lacks a versioned $library"
done

expected="./usr/bin/korvelin
./usr/share/applications/org.korvelin.Korvelin.desktop
./usr/share/icons/hicolor/32x32/apps/org.korvelin.Korvelin.png"
actual=$(cd "$scratch/root" && find . -type f | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the package holds
$actual
expected
$expected"
[ -x "$scratch/root/usr/bin/korvelin" ] || fail "usr/bin/korvelin is not executable"
# Every file and folder belongs to root, as dpkg will install it.
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "owners in the package: $owners"
cmp "$scratch/root/usr/share/icons/hicolor/32x32/apps/org.korvelin.Korvelin.png" "$png_asset" \
    || fail "the packaged icon is not the PNG asset"
report=$(desktop-file-validate "$scratch/root/usr/share/applications/org.korvelin.Korvelin.desktop" 2>&1) \
    || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
echo "package layout OK"

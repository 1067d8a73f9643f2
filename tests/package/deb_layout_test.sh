#!/bin/sh
# Checks the .deb build_deb.sh made: its control fields, shared library dependencies, and the files it holds.
# Usage: deb_layout_test.sh SCRATCH_DIR PNG_ASSET VERSION ARCHITECTURE
# ARCHITECTURE is the Debian one the package is for: this machine's, or arm64 for the cross build.
set -eu
scratch=$1 png_asset=$2 version=$3 architecture=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

set -- "$scratch"/*.deb
deb=$1
[ "$(basename "$deb")" = "korvelin_${version}_$architecture.deb" ] || fail "unexpected name $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = korvelin ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is $(field Architecture)"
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

[ "$(field Recommends)" = libdecor-0-plugin-1-cairo ] || fail "Recommends is '$(field Recommends)'"

# Every file and folder belongs to root, as dpkg will install it.
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "owners in the package: $owners"
# The same layout as cmake --install under the prefix /usr.
sh "$(dirname "$0")/check_layout.sh" "$scratch/root" /usr "$png_asset"
echo "package layout OK"

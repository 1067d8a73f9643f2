#!/bin/sh
# Checks what the package says about itself: the AppStream metadata and the manual page pass their checkers, the
# changelog is compressed as Debian wants, the copyright file carries LICENSE, and the changelog, metadata, manual
# page and Windows resources all name the project's version and the changelog's release date.
# Usage: release_files_test.sh ROOT VERSION LICENSE CXX RC_FILE RC_INCLUDE_DIR...
#   ROOT holds the unpacked package; CXX is a C preprocessor driver, used as the resource compiler uses one
set -eu
root=$1 version=$2 license=$3 cxx=$4 rc=$5
shift 5

fail() { echo "FAIL: $*" >&2; exit 1; }

doc=$root/usr/share/doc/korvelin
metainfo=$root/usr/share/metainfo/org.korvelin.Korvelin.metainfo.xml
manpage=$root/usr/share/man/man6/korvelin.6.gz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# --strict fails on every issue above the pedantic ones, which --pedantic only shows. The developer stands in both
# AppStream's forms, and each version notes the form it does not read, as an info: 0.16 the <developer> it does not
# know, 1.0 the <developer_name> it deprecates. That one note, and no other, is taken as pedantic.
case $(appstreamcli --version | sed -n 's/^AppStream version: //p') in
    0.*) other_form=unknown-tag other_line='unknown-tag developer$' ;;
    *) other_form=developer-name-tag-deprecated other_line='developer-name-tag-deprecated$' ;;
esac
echo "appstreamcli validate --no-net --pedantic --strict --override=$other_form=pedantic:"
appstreamcli validate --no-net --pedantic --strict --override="$other_form=pedantic" "$metainfo" >"$scratch/appstream.txt" \
    || { cat "$scratch/appstream.txt"; fail "appstreamcli validate"; }
cat "$scratch/appstream.txt"
[ "$(grep -c -- "$other_form" "$scratch/appstream.txt")" = 1 ] && grep -q -- "$other_line" "$scratch/appstream.txt" \
    || fail "appstreamcli notes $other_form elsewhere than at the other form of the developer"

# man -l renders the page as man will; any warning of groff or man lands on stderr.
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$manpage" >"$scratch/man.txt" 2>"$scratch/man.err" \
    || fail "man -l $manpage failed: $(cat "$scratch/man.err")"
[ ! -s "$scratch/man.err" ] || fail "man -l $manpage warns:
$(cat "$scratch/man.err")"
grep -q '^ *korvelin - ' "$scratch/man.txt" || fail "the manual page has no NAME line 'korvelin - ...'"
for heading in SYNOPSIS DESCRIPTION OPTIONS FILES 'EXIT STATUS' ENVIRONMENT; do
    grep -q "^$heading\$" "$scratch/man.txt" || fail "the manual page has no $heading section"
done
for variable in DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; do
    grep -q "^ *$variable\$" "$scratch/man.txt" || fail "the manual page does not describe $variable"
done

# gzip -9n: the header holds no file name (flags 0) and no time stamp (0), and says "most compression" (2).
header=$(od -An -tu1 -N9 "$doc/changelog.gz" | tr -s ' ' | sed 's/^ //')
[ "$header" = "31 139 8 0 0 0 0 0 2" ] || fail "changelog.gz header is '$header', not that of gzip -9n"
gzip -dc "$doc/changelog.gz" >"$scratch/changelog"
changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
changelog_date=$(dpkg-parsechangelog -l "$scratch/changelog" -S Date)
release_date=$(date -u -d "$changelog_date" +%Y-%m-%d)
echo "changelog: version $changelog_version of $release_date"
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version, not $version"

grep -q "<release version=\"$version\" date=\"$release_date\">" "$metainfo" \
    || fail "the AppStream metadata has no release $version of $release_date"
gzip -dc "$manpage" | grep -qx ".TH KORVELIN 6 $release_date \"Korvelin $version\" \"Games\"" \
    || fail "the manual page's title line does not name version $version of $release_date"

# The resource script through the C preprocessor, as windres reads it.
include_flags=
for dir in "$@"; do include_flags="$include_flags -I$dir"; done
# shellcheck disable=SC2086
"$cxx" -E -P -x c $include_flags "$rc" >"$scratch/rc.txt" || fail "the resource script does not preprocess"
numbers=$(echo "$version" | sed 's/\./, /g')
grep -q "^FILEVERSION $numbers, 0\$" "$scratch/rc.txt" || fail "the resource script's FILEVERSION is not $numbers, 0"
grep -q "^PRODUCTVERSION $numbers, 0\$" "$scratch/rc.txt" || fail "the resource script's PRODUCTVERSION is not $numbers, 0"
grep -q "\"ProductVersion\", \"$version\"" "$scratch/rc.txt" || fail "the resource script's ProductVersion is not $version"

# The copyright file in the machine-readable format, its licence text that of LICENSE.
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in the machine-readable format"
grep -qx 'License: Expat' "$doc/copyright" || fail "copyright does not name the Expat (MIT) licence"
sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//' >"$scratch/licence"
sed -n '/^Permission is hereby granted/,$p' "$license" | diff -u - "$scratch/licence" \
    || fail "the licence text in copyright differs from LICENSE"
holder=$(sed -n 's/^Copyright (c) //p' "$license")
grep -qx "Copyright: $holder" "$doc/copyright" || fail "copyright does not name '$holder'"
echo "release files OK"

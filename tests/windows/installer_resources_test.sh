#!/bin/sh
# The installer (or the uninstaller it writes) as Explorer shows it: the program's icon and the project's version.
# Usage: installer_resources_test.sh EXE ICO VERSION
set -eu
exe=$1 ico=$2 version=$3
. "$(dirname "$0")/resource_checks.sh"
[ -f "$exe" ] || fail "no $exe"
check_icon "$exe" "$ico"
check_version "$exe" "$version"
echo "$exe: the program's icon, version $version"

#!/usr/bin/env bash
# Makes a root file system of another Debian release with the given packages, once, into a kept folder; prints it.
#
# usage: platforms/debian_root.sh NAME SUITE PACKAGE...
#   NAME names the root in the cache (debian13, debian13-sdl3), SUITE is the release's code name (trixie), and the
#   packages are those the root's `make test` needs, already installed so that it installs nothing.
#
# The root is CACHE/roots/NAME-<key>, CACHE being ${KORVELIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin}. The
# key hashes the resolved closure (each package and version apt would install), as an apt of its own on a state
# folder in the cache resolves it from the machine's own archives for SUITE: a point release of any package makes a
# new root beside the old ones. A stamp file written last marks a root as complete, so one that broke off is made
# anew; two runs for one root wait for each other. mmdebstrap's log stays at CACHE/roots/NAME-<key>.log. Only the
# root goes to stdout.
set -euo pipefail

name=${1:-}
suite=${2:-}
[ -n "$name" ] && [ -n "$suite" ] && [ $# -gt 2 ] || { echo "usage: $0 NAME SUITE PACKAGE..." >&2; exit 2; }
shift 2
packages=("$@")
cache=${KORVELIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin}/roots
[ "$(id -u)" = 0 ] || { echo "debian_root.sh: making a root needs root (sudo)" >&2; exit 1; }

say() { echo "debian_root.sh $name: $*" >&2; }
# shellcheck source=platforms/kept_folder.sh
. "$(dirname "$0")/kept_folder.sh"
# shellcheck source=platforms/private_apt.sh
. "$(dirname "$0")/private_apt.sh"

# The machine's own archives and keys, for SUITE: each of the machine's suites renamed to SUITE's (bookworm-updates
# to trixie-updates), so the same mirrors serve it.
own=$(sed -n 's/^Suites: \([a-z]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources | head -n 1)
[ -n "$own" ] || { say "no Suites line in /etc/apt/sources.list.d/debian.sources"; exit 1; }
private_apt "$cache/$suite-apt" "/^Suites:/s/\\b$own\\b/$suite/g"
closure=$("${apt[@]}" install --simulate apt "${packages[@]}" | grep '^Inst ') ||
  { say "apt cannot resolve ${packages[*]} in $suite"; exit 1; }
flock -u 8
key=$(echo "$closure" | sha256sum | cut -c 1-16)

root=$cache/$name-$key
stamp=$root.complete
log=$root.log
take_kept "$root" "$stamp"
say "making a $suite root of $(echo "$closure" | wc -l) packages in $root (a minute, once; the log is $log)"
rm -rf "$root"
# The packages' own recommends come too, as `apt-get install` on a user's machine brings them.
if ! mmdebstrap --variant=apt --aptopt='APT::Install-Recommends "true"' --include="$(IFS=,; echo "${packages[*]}")" "$suite" "$root" \
  "$state/sources.list.d/debian.sources" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  say "mmdebstrap failed; the whole log is $log"
  exit 1
fi
echo "$closure" >"$stamp"
echo "$root"

#!/usr/bin/env bash
# Fetches a sysroot of Debian's own arm64 packages for the arm64 cross build, once, into a kept folder; prints it.
#
# usage: platforms/arm64/sysroot.sh
#
# The sysroot is CACHE/arm64-<key>, CACHE being ${KORVELIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin}. The
# machine's own packages stay as they are: adding arm64 to dpkg's architectures would upgrade amd64 packages in
# step. An apt of its own runs on a state folder in the cache instead, CACHE/arm64-apt, with the machine's archives
# for arm64 only; the packages are unpacked with dpkg-deb, as their maintainer scripts would need an arm64 machine.
# The key hashes the resolved closure (each package and version apt would install), so a point release of any of
# them makes a new sysroot beside the old ones. A stamp file written last marks a sysroot as complete, so one that
# broke off is fetched anew; two runs wait for each other. The log stays at CACHE/arm64-<key>.log. Only the sysroot
# goes to stdout.
set -euo pipefail

platforms=$(cd "$(dirname "$0")/.." && pwd)
cache=${KORVELIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin}

say() { echo "arm64/sysroot.sh: $*" >&2; }
# shellcheck source=platforms/kept_folder.sh
. "$platforms/kept_folder.sh"
# shellcheck source=platforms/private_apt.sh
. "$platforms/private_apt.sh"

# What the program, its tests and the benchmark build against, and what they link.
packages=(libc6-dev libstdc++-12-dev libsdl2-dev libsdl2-image-dev libgtest-dev libx11-dev libxtst-dev libxi-dev
  libwayland-dev nlohmann-json3-dev libbenchmark-dev)
# The machine's archives for arm64 (deb822 takes an Architectures field per stanza), with no recommends, as a build
# needs none.
private_apt "$cache/arm64-apt" 's/^Types: deb$/Types: deb\nArchitectures: arm64/' -o APT::Architecture=arm64 \
  -o APT::Architectures::=arm64 -o APT::Install-Recommends=false
closure=$("${apt[@]}" install --simulate "${packages[@]}" | grep '^Inst ') ||
  { say "apt cannot resolve ${packages[*]} for arm64"; exit 1; }
key=$(echo "$closure" | sha256sum | cut -c 1-16)

sysroot=$cache/arm64-$key
stamp=$sysroot/.korvelin-prefix-complete
work=$cache/arm64-$key.work
log=$cache/arm64-$key.log
take_kept "$sysroot" "$stamp"
say "fetching and unpacking $(echo "$closure" | wc -l) arm64 packages into $sysroot (a minute, once; the log is $log)"
rm -rf "$sysroot" "$work"
mkdir -p "$work/archives/partial" "$sysroot/DEBIAN"
log_to "$log"
echo "$closure"
stage "fetching $(echo "$closure" | wc -l) packages"
# Only this closure's packages, in a folder of their own, so that exactly they are unpacked.
"${apt[@]}" install --download-only -y -o "Dir::Cache::archives=$work/archives" "${packages[@]}"
stage "unpacking them into the sysroot"
count=0
for deb in "$work"/archives/*.deb; do
  dpkg-deb -x "$deb" "$sysroot"
  # dpkg-shlibdeps finds the libraries' symbols and shlibs files in the DEBIAN folder at the root of the tree they
  # lie in; without them the .deb would silently get no Depends.
  rm -rf "$work/control"
  dpkg-deb -e "$deb" "$work/control"
  for file in symbols shlibs; do
    if [ -f "$work/control/$file" ]; then
      cat "$work/control/$file" >>"$sysroot/DEBIAN/$file"
    fi
  done
  count=$((count + 1))
done
[ "$count" -eq "$(echo "$closure" | wc -l)" ] || { echo "unpacked $count packages of $(echo "$closure" | wc -l)"; exit 1; }
[ -s "$sysroot/DEBIAN/symbols" ] || { echo "no package of the sysroot has a symbols file"; exit 1; }
rm -rf "$work"
echo "$closure" >"$stamp"
log_end
echo "$sysroot"

#!/usr/bin/env bash
# Runs a command on this checkout inside a root made by debian_root.sh, as on a machine of that release.
#
# usage: platforms/in_root.sh ROOT COMMAND...     e.g. platforms/in_root.sh "$root" make test
#
# The checkout's files as they stand (committed or not, but what git ignores) are copied to /root/korvelin in the
# root, where COMMAND runs; the root's build folders stay between runs, so a second run builds only what changed.
# The command sees /proc, /dev, /sys and a /tmp of its own, mounted in a mount namespace of its own, so that nothing
# is left mounted when it ends, and an environment of its own but for CI. Its status is the command's.
set -euo pipefail

root=${1:-}
[ -n "$root" ] && [ $# -gt 1 ] && [ -x "$root/usr/bin/env" ] || { echo "usage: $0 ROOT COMMAND..." >&2; exit 2; }
shift
[ "$(id -u)" = 0 ] || { echo "in_root.sh: running in a root needs root (sudo)" >&2; exit 1; }
top=$(cd "$(dirname "$0")/.." && pwd)
copy=$root/root/korvelin

mkdir -p "$copy"
find "$copy" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
# Files deleted from the work tree but not yet from git are left out.
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -xf - -C "$copy"

# shellcheck disable=SC2016
exec unshare --mount --propagation private bash -c '
  set -e
  root=$1
  shift
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs tmpfs "$root/tmp"
  exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" ${CI:+CI="$CI"} \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/korvelin && exec \"\$@\"" bash "$@"
' bash "$root" "$@"

# Sourced by the scripts that read Debian's archives without touching the machine's apt: an apt of their own on a
# state folder in the cache, with the machine's own archives and keys. The sourcing script defines say.
# shellcheck shell=bash

# private_apt STATE EDIT [OPTION...]: STATE's one list is the "Types: deb" stanzas of the machine's
# /etc/apt/sources.list.d/debian.sources as the sed script EDIT rewrites them (another type, architecture or suite),
# read at each run and never written into the project, as a mirror is the machine's. Sets the array apt to apt-get
# on STATE with the apt OPTIONs, holds STATE.lock (on descriptor 8) until the script ends or lets it go
# (flock -u 8), waiting while another run holds it, and brings STATE's lists up to date: fresh lists give the
# versions a new folder would get; offline, the last lists stand.
private_apt() {
  local state=$1 edit=$2
  shift 2
  mkdir -p "$state/lists/partial" "$state/sources.list.d" "$state/cache"
  touch "$state/status"
  # As root, apt's downloads need no unprivileged user to write the folder.
  apt=(apt-get -q "$@" -o "Dir::State=$state" -o "Dir::State::status=$state/status" -o "Dir::Cache=$state/cache"
    -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$state/sources.list.d" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)
  exec 8>"$state.lock"
  flock 8
  sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed "$edit" \
    >"$state/sources.list.d/debian.sources"
  if ! "${apt[@]}" update >"$state/update.log" 2>&1; then
    compgen -G "$state/lists/*_Packages*" >/dev/null || compgen -G "$state/lists/*_Sources*" >/dev/null ||
      { cat "$state/update.log" >&2; say "apt-get update failed"; exit 1; }
    say "apt-get update failed; the last package lists stand"
  fi
}

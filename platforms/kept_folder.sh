# Sourced by the scripts that make a folder once into the cache: one run making a folder at a time, a folder already
# complete taken as it stands, and the making's log kept. The sourcing script defines say.
# shellcheck shell=bash

# take_kept FOLDER STAMP: holds FOLDER.lock (on descriptor 9) for the rest of the script, waiting while another run
# holds it; where STAMP is there, the folder is complete: prints FOLDER and ends the script.
take_kept() {
  exec 9>"$1.lock"
  if ! flock -n 9; then
    say "waiting for another run making $1"
    flock 9
  fi
  if [ -f "$2" ]; then
    echo "$1"
    exit 0
  fi
}

# log_to LOG: what the script writes from here on goes to LOG, and should it then fail, the end of LOG goes to the
# terminal, with where the whole is. log_end gives the terminal its streams back, for the folder's path alone.
log_to() {
  kept_log=$1
  exec 3>&1 4>&2 >"$kept_log" 2>&1
  trap show_failed_log EXIT
}
show_failed_log() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$kept_log" >&4
    say "failed; the whole log is $kept_log" 2>&4
  fi
}
# stage WORDS: the step the making is at, on the terminal and in the log, while the log takes the rest.
stage() {
  say "$*" 2>&4
  echo "--- $*"
}
log_end() {
  exec 1>&3 2>&4
}

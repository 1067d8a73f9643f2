# Sourced by the scripts that make a folder once into the cache: one run making a folder at a time, and a folder
# already complete taken as it stands. The sourcing script defines say.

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

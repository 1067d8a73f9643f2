#!/bin/sh
# Instructions a sweep of each state, in each copy of the steps this build and processor run, counted by callgrind.
# Usage: bench/sweep_instructions.sh [DRIVER]  (DRIVER: build/bench/korvelin_sweep_instructions unless given)
set -eu
driver=${1:-build/bench/korvelin_sweep_instructions}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints the instructions a sweep of one state in one copy, or "-" where the copy does not run here.
count() {
    file="$out/$1-$2-$3"
    if ! sweeps=$(valgrind --tool=callgrind --toggle-collect='*CountedSweep*' --callgrind-out-file="$file" \
        "$driver" "$1" "$2" "$3" 2>/dev/null); then
        echo "-"
        return
    fi
    # The file's totals line holds the instructions of every counted call together.
    instructions=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$file")
    echo $(( (instructions + sweeps / 2) / sweeps ))
}

printf '%-45s %8s %8s\n' "Sweep" "Narrow" "Wide"
row() {
    printf '%-45s %8s %8s\n' "$1" "$(count "$2" "$3" narrow)" "$(count "$2" "$3" wide)"
}
row "Contracting" contracting every
row "Contracting, as the run loop calls it" contracting run-loop
row "At rest, every sweep run" at-rest every
row "Creeping hold, every sweep run" creeping every
row "Creeping hold, as the run loop calls it" creeping run-loop

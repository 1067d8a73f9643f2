#!/bin/sh
# Debian's own checker on the .deb: no error and no warning; its notes at the info and pedantic levels are printed.
# Usage: lintian_test.sh SCRATCH_DIR
set -eu
scratch=$1

set -- "$scratch"/*.deb
status=0
# What lintian finds goes to stdout; stderr has its own troubles (and, as root, a note that it runs as root).
report=$(lintian --display-info --pedantic --fail-on error,warning "$1" 2>"$scratch/lintian.err") || status=$?
echo "lintian --display-info --pedantic $(basename "$1"):"
echo "$report"
if [ "$status" -ne 0 ] || echo "$report" | grep -q '^[EW]: '; then
    cat "$scratch/lintian.err" >&2
    echo "FAIL: lintian exited with status $status" >&2
    exit 1
fi
echo "lintian OK"

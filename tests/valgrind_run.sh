#!/usr/bin/env bash
# Runs the program a few seconds under valgrind's memcheck on a private Xvfb, stops it with SIGTERM, and fails on memory errors or definite leaks.
set -euo pipefail

usage="usage: valgrind_run.sh PROGRAM SUPPRESSIONS [SECONDS] [LOG_DIR] [READOUT_TOOL]"
program=${1:?$usage}
suppressions=${2:?$usage}
seconds=${3:-5}
log_dir=${4:-$(dirname "$program")/valgrind}
# Reads the program's caption with the caption's own parser (tests/e2e/readout_main.cpp), and names the test screen.
readout=${5:-$(dirname "$program")/tests/e2e/korvelin_readout}

mkdir -p "$log_dir"
rm -f "$log_dir"/memcheck.*.log
work=$(mktemp -d)
xvfb_pid=
program_pid=

cleanup() {
    if [ -n "$program_pid" ]; then kill -KILL "$program_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb takes the first free display and writes its number on fd 3 once it accepts clients;
# -noreset keeps it as it is when the program's connection closes. The screen is the end-to-end harness's.
screen=$("$readout" --screen)
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "valgrind_run: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# One log per process: a helper that SDL's D-Bus start-up forks writes its own.
# --keep-debuginfo names the libraries of stacks from code unloaded before the leak check.
valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite --keep-debuginfo=yes --gen-suppressions=all \
    --suppressions="$suppressions" --log-file="$log_dir/memcheck.%p.log" "$program" &
program_pid=$!
# valgrind runs the program in its own process: the log of that pid is the program's.
main_log="$log_dir/memcheck.$program_pid.log"
started=$SECONDS
# Start-up under memcheck takes many seconds (software GL above all): the run counts from the
# first frame-rate readout in the title bar, which the run loop's timer writes after a second.
startup_limit=${VALGRIND_STARTUP_LIMIT:-300}
until "$readout" "$program_pid" >/dev/null 2>&1; do
    if ! kill -0 "$program_pid" 2>/dev/null || [ $((SECONDS - started)) -ge "$startup_limit" ]; then
        echo "valgrind_run: no frame-rate readout within $((SECONDS - started)) s" >&2
        break
    fi
    sleep 0.5
done
echo "valgrind_run: $((SECONDS - started)) s to start; running ${seconds} s more"
sleep "$seconds"
if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "valgrind_run: the program ended before it was stopped" >&2
fi
# SIGTERM closes the window as a close button does; the program exits 0 after it.
kill -TERM "$program_pid" 2>/dev/null || true
# The leak check runs before the process ends; a program that does not end is killed.
for _ in $(seq 240); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$program_pid" 2>/dev/null; then
    echo "valgrind_run: the program did not end within 120 s of SIGTERM" >&2
    kill -KILL "$program_pid" 2>/dev/null || true
fi
status=0
wait "$program_pid" || status=$?
program_pid=
elapsed=$((SECONDS - started))

echo "valgrind_run: $program exited with status $status after ${elapsed} s in all"
if [ ! -f "$main_log" ]; then
    echo "valgrind_run: memcheck wrote no log for the program (status $status)" >&2
    exit 1
fi
grep -h -E "ERROR SUMMARY|definitely lost:|indirectly lost:|possibly lost:" "$main_log" | sed 's/^==[0-9]*== */  /'
if [ "$status" -ne 0 ]; then
    echo "valgrind_run: memcheck found errors or definite leaks (or the program failed); the log:" >&2
    cat "$main_log" >&2
    exit 1
fi

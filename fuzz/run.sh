#!/usr/bin/env bash
# Runs the fuzz preset's ring_fuzz for a while; prints its summary, and the end of its log when it finds something.
#
# usage: fuzz/run.sh BUILD_DIR SECONDS
# The corpus grows in BUILD_DIR/corpus, kept from run to run so that each starts where the last stopped; a failing
# input lands in BUILD_DIR/crashes; the whole log is BUILD_DIR/fuzz.log. The status is the fuzzer's.
set -euo pipefail

build=$1
seconds=$2
cd "$build"
mkdir -p corpus crashes
echo "Fuzzing for $seconds s; the log is $build/fuzz.log"
status=0
./fuzz/ring_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix=crashes/ corpus \
  >fuzz.log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 fuzz.log
fi
grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec)' fuzz.log || true
exit "$status"

#!/bin/sh
# Fails if any object of the given libraries holds an aarch64 fused multiply-add: each rounds once where the sweep's
# course needs two roundings, so one would change the course. The control object is built with contraction on and
# must show some, or the disassembly or the names matched here are wrong and the check would pass on anything.
# Usage: no_fused_multiply_add_test.sh OBJDUMP CONTROL_OBJECT LIBRARY...
set -eu
objdump=$1 control=$2
shift 2

fail() { echo "FAIL: $*" >&2; exit 1; }

# The mnemonic of every instruction: objdump -d prints address, encoding and mnemonic parted by tabs. Scalar
# (fmadd, fmsub, fnmadd, fnmsub), vector (fmla, fmls) and SVE (fmad, fmsb, fnmla, fnmls, fnmad, fnmsb) forms.
fused() { "$objdump" -d "$1" | awk -F '\t' 'NF >= 3 { split($3, m, " "); print m[1] }' |
    grep -E -x 'fmadd|fmsub|fnmadd|fnmsub|fmla|fmls|fmad|fmsb|fnmla|fnmls|fnmad|fnmsb' || true; }
instructions() { "$objdump" -d "$1" | awk -F '\t' 'NF >= 3' | wc -l; }

[ "$(fused "$control" | wc -l)" -gt 0 ] || fail "the control $control, built with -ffp-contract=fast, shows no fused operation"

for library in "$@"; do
    count=$(instructions "$library")
    [ "$count" -gt 0 ] || fail "$library disassembles to no instruction"
    found=$(fused "$library" | sort | uniq -c | tr -s ' ' | tr '\n' ',')
    [ -z "$found" ] || fail "$library holds fused multiply-adds:$found"
    echo "$(basename "$library"): $count instructions, no fused multiply-add"
done

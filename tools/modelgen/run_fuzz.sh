#!/usr/bin/env bash
# run_fuzz.sh <fuzzer> <work corpus folder> <seed folder>
# Runs the model-file fuzzer for a fixed number of inputs from a fixed seed,
# starting from the generated models. Any crash, out-of-bounds access,
# undefined behaviour or leak fails the run.
set -euo pipefail
fuzzer="$1"; corpus="$2"; seeds="$3"
rm -rf "$corpus"
mkdir -p "$corpus"
find "$seeds" -type f \( -iname '*.pmf' -o -iname '*.kf' -o -iname '*.kfm' \) -size -1024k -exec cp {} "$corpus"/ \;
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
dict="$(dirname "$0")/fuzz_classes.dict"
exec "$fuzzer" -seed=1 -dict="$dict" -runs="${KRUNBALL_FUZZ_RUNS:-100000}" -max_total_time=120 \
     -max_len=65536 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 "$corpus"

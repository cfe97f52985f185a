#!/usr/bin/env bash
# run_fuzz.sh <fuzzer> <work corpus folder> <runs> <seed folder> [libFuzzer options...]
# Runs a fuzz target for a fixed number of inputs from a fixed seed, starting
# from the seed folder's files (below 1 MiB) and the target's kept regression
# inputs (tools/fuzz/regress/<name>). Any crash, out-of-bounds access,
# undefined behaviour or leak fails the run. A run of 0 inputs only runs the
# seeds and the regression inputs.
set -euo pipefail
fuzzer="$1"; corpus="$2"; runs="$3"; seeds="$4"; shift 4
name="$(basename "$fuzzer")"; name="${name#fuzz_}"
regress="$(cd "$(dirname "$0")" && pwd)/regress/$name"
rm -rf "$corpus"
mkdir -p "$corpus"
if [ -d "$seeds" ]; then
  find "$seeds" -type f -size -1024k -exec cp {} "$corpus"/ \;
fi
if [ -d "$regress" ]; then
  find "$regress" -type f -exec cp {} "$corpus"/ \;
fi
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
# The targets write their scratch files below the corpus folder's parent.
export KRUNBALL_FUZZ_SCRATCH="$corpus.scratch"
rm -rf "$KRUNBALL_FUZZ_SCRATCH"
mkdir -p "$KRUNBALL_FUZZ_SCRATCH"
exec "$fuzzer" -seed=1 -runs="${KRUNBALL_FUZZ_RUNS:-$runs}" -max_total_time=120 \
     -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$corpus.crash-" "$@" "$corpus"

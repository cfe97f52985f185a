#!/usr/bin/env bash
# Runs one fuzz target for longer than the test suite does:
#   tools/fuzz.sh NAME SECONDS [BUILD FOLDER] [libFuzzer options...]
# NAME is one of: model_load data archive cmdline options saves net.
# The build folder (default: build) must have been built once with clang
# installed (./test.sh does it); the target and its seeds are brought up to
# date first. The corpus grows in <build>/fuzz-long/NAME and is kept between
# runs; crashes are written there as crash-* files. A crash found is fixed
# and its input kept in tools/fuzz/regress/NAME.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: tools/fuzz.sh NAME SECONDS [BUILD FOLDER] [libFuzzer options...]" >&2
  exit 2
fi
name="$1"; seconds="$2"; shift 2
build="$src/build"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then build="$(cd "$1" && pwd)"; shift; fi
if [ ! -f "$build/fuzz/build.ninja" ]; then
  echo "no fuzz sub-build in $build (build the tree with clang installed first)" >&2
  exit 1
fi
cmake --build "$build/fuzz" --target "fuzz_$name"
cmake --build "$build" --target fuzz_seeds
work="$build/fuzz-long/$name"
mkdir -p "$work/corpus" "$work/scratch"
# Seeds of its own, so that runs of several targets at once do not meet.
"$build/tools/fuzz/fuzz_seeds" "$work/seeds" "$build/Data"
if [ "$name" = "model_load" ]; then
  bin="$build/fuzz/tools/modelgen/fuzz_$name"; seeds="$build/Data/3d"
else
  bin="$build/fuzz/tools/fuzz/fuzz_$name"; seeds="$work/seeds/$name"
fi
find "$seeds" -type f -size -1024k -exec cp -n {} "$work/corpus"/ \;
if [ -d "$src/tools/fuzz/regress/$name" ]; then
  find "$src/tools/fuzz/regress/$name" -type f -exec cp -n {} "$work/corpus"/ \;
fi
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export KRUNBALL_FUZZ_SCRATCH="$work/scratch"
export KRUNBALL_FUZZ_DATA="$build/Data"
exec "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$work/" "$@" "$work/corpus"

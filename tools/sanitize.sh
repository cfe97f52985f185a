#!/usr/bin/env bash
# Builds the tree with the address, leak and undefined-behaviour checks in a
# folder of its own and runs the whole test suite there. Any report fails the
# run: undefined behaviour stops the test at once, leaks are reported when a
# test program ends. The suppressions (tools/sanitize.supp) are the block
# the "MemAllocTest" game variable allocates and keeps on purpose, and one
# buffer inside the system's libdbus.
#
#   tools/sanitize.sh [-j JOBS] [BUILD FOLDER]     (default: build-sanitize)
#
# The clang fuzz sub-build is left out (the fuzz targets carry the same checks
# already), and so are the benchmarks (nothing in the suite runs them).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
jobs=$(nproc 2>/dev/null || echo 2)
case "${1:-}" in
  -j) jobs="$2"; shift 2 ;;
  -j*) jobs="${1#-j}"; shift ;;
esac
build="${1:-$src/build-sanitize}"

source "$src/cmake/deps.sh"
krunball_install_packages

flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
start=$(date +%s)
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
krunball_build "$build" \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  -DKRUNBALL_FUZZ=OFF -DKRUNBALL_BENCHMARKS=OFF
built=$(date +%s)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$src/tools/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
set +e
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900 | tee "$build/ctest.log"
rc=${PIPESTATUS[0]}
set -e
end=$(date +%s)
# A report that did not fail its test (a child process, a handled death) still counts.
if grep -qE '^(SUMMARY: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|.*runtime error:)' \
     "$build/Testing/Temporary/LastTest.log"; then
  echo "sanitizer reports in $build/Testing/Temporary/LastTest.log:"
  grep -E '^(SUMMARY: |.*runtime error:)' "$build/Testing/Temporary/LastTest.log" | sort | uniq -c | head -20
  rc=1
fi
echo "build $((built - start)) s, tests $((end - built)) s (jobs: $jobs)"
exit "$rc"

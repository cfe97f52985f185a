#!/usr/bin/env bash
# Measures what a cold build costs: configures and builds the whole tree in a
# scratch folder with the compiler cache off, then prints the wall time, the
# CPU time (user + system of every process the build started) and the ten
# most expensive targets by the job-seconds in ninja's logs (the clang fuzz
# sub-build counted as its own targets, prefixed "fuzz:").
#
#   tools/build-cost.sh [-j JOBS] [extra cmake arguments...]
#   KRUNBALL_BUILD_COST_KEEP=1 keeps the scratch folder.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "-j" ]; then jobs="$2"; shift 2; fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/krunball-build-cost.XXXXXX")"
if [ -z "${KRUNBALL_BUILD_COST_KEEP:-}" ]; then
  trap 'rm -rf "$scratch"' EXIT
fi
export CCACHE_DISABLE=1

TIMEFORMAT='%R %U %S'
{ time {
    cmake -S "$src" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$scratch/configure.log" 2>&1
    cmake --build "$scratch" -j "$jobs" >"$scratch/build.log" 2>&1
  } ; } 2>"$scratch/time.txt" || { echo "build failed; see $scratch/build.log"; tail -20 "$scratch/build.log"; trap - EXIT; exit 1; }
read -r wall user sys <"$scratch/time.txt"

echo "tree:     $(git -C "$src" describe --always --dirty 2>/dev/null || echo unknown)"
echo "jobs:     $jobs ($(nproc) cores here)"
printf 'wall:     %.0f s\n' "$wall"
awk -v u="$user" -v s="$sys" 'BEGIN { printf "CPU:      %.0f s (user %.0f s + system %.0f s)\n", u + s, u, s }'
echo "most expensive targets (job-seconds in ninja's logs):"
{
  # The outer build's step that runs the fuzz sub-build is left out: its
  # jobs are counted from the sub-build's own log.
  awk 'NR > 1 && $1 ~ /^[0-9]+$/ && $4 !~ /fuzz_build|(^|\/)fuzz\// { print $2 - $1, $4 }' "$scratch/.ninja_log"
  if [ -f "$scratch/fuzz/.ninja_log" ]; then
    awk -v pre="fuzz:" 'NR > 1 && $1 ~ /^[0-9]+$/ { print pre, $2 - $1, $4 }' "$scratch/fuzz/.ninja_log"
  fi
} | awk '{
    if (NF == 3) { pre = $1; ms = $2; out = $3 } else { pre = ""; ms = $1; out = $2 }
    t = out
    if (match(out, /CMakeFiles\/[^\/]+\.dir\//)) { t = substr(out, RSTART + 11, RLENGTH - 16) }
    else { n = split(out, p, "/"); t = p[n] }
    cost[pre t] += ms; total += ms
  } END {
    for (k in cost) printf "%10.1f  %s\n", cost[k] / 1000, k
    printf "%10.1f  (all jobs)\n", total / 1000 > "/dev/stderr"
  }' 2>"$scratch/total.txt" | sort -rn | head -10
cat "$scratch/total.txt"

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
krunball_install_packages
krunball_build build
jobs=$(nproc 2>/dev/null || echo 2)
set +e
ctest --test-dir build --output-on-failure -j "$jobs" | tee build/ctest.log
rc=${PIPESTATUS[0]}
set -e
passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' build/ctest.log || true)
failed=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*Failed|\*\*\*Exception|Not Run|\*\*\*Timeout)' build/ctest.log |
    grep -cv 'Not Run (Disabled)' || true)
disabled=$(grep -c 'Not Run (Disabled)' build/ctest.log || true)
echo "${passed} passed, ${failed} failed, ${disabled} disabled"
exit "$rc"

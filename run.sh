#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
krunball_install_packages
krunball_build build
exec ./build/krunball "$@"

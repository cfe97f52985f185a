#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
source cmake/deps.sh
krunball_install_packages
krunball_build build
# The game finds its Data folder and start-up configuration in its working folder.
cd build
exec ./krunball "$@"

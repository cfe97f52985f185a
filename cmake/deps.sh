#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: install missing Debian packages, then
# configure and build the project with CMake + Ninja (ccache when available).
set -euo pipefail

KRUNBALL_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libsqlite3-dev zlib1g-dev libtinyxml-dev liblua5.1-0-dev libsdl2-dev
  glslang-dev libenet-dev libzip-dev libarchive-dev libopenal-dev libsndfile1-dev libgtest-dev libgmock-dev libbenchmark-dev libsquish-dev
  clang libclang-rt-dev lld
  xvfb libgl1-mesa-dri
)

krunball_install_packages() {
  local missing=()
  for p in "${KRUNBALL_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# krunball_build <build dir> [extra cmake args...]
krunball_build() {
  local src build
  src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  build="$1"; shift
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$src"
    export CCACHE_NOHASHDIR=true
    export CCACHE_COMPILERCHECK=content
    # Precompiled headers are cached too (they are included with -include).
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
  fi
  cmake --build "$build"
}

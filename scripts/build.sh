#!/usr/bin/env bash
# Configures and builds Orbisk into build/ (Release with debug info). Reuses ccache when present.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ORBISK_BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" --parallel "${ORBISK_JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Configures and builds Orbisk into build/ (Release with debug info). Reuses ccache when present.
# ORBISK_WERROR=1 builds with warnings as errors (CI does); without it a warning is only reported. A build folder
# configured the other way is configured again first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ORBISK_BUILD_DIR:-build}
case "${ORBISK_WERROR:-0}" in
  1|ON|on|yes|true) WERROR=ON ;;
  *) WERROR=OFF ;;
esac
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_WERROR="$WERROR"
elif ! grep -qx "ORBISK_WERROR:BOOL=$WERROR" "$BUILD_DIR/CMakeCache.txt"; then
  cmake -S . -B "$BUILD_DIR" -DORBISK_WERROR="$WERROR"
fi
cmake --build "$BUILD_DIR" --parallel "${ORBISK_JOBS:-$(nproc)}"

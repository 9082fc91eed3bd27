#!/usr/bin/env bash
# Installs what is missing, builds, starts a MariaDB server of its own on loopback, runs every test, stops the server.
# ORBISK_TEST_MYSQL_PORT can point at a server already running on 127.0.0.1 (user root, no password).
#   --sanitize   the same in build-asan/, built with AddressSanitizer and UndefinedBehaviorSanitizer: any report
#                fails its test (leak checking is off: Qt and the system libraries keep memory until the end).
# ORBISK_WERROR=1 builds with warnings as errors, as CI does (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZE=""
for arg in "$@"; do
  case "$arg" in
    --sanitize) SANITIZE=1 ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh
if [ -n "$SANITIZE" ]; then
  export ORBISK_BUILD_DIR=${ORBISK_BUILD_DIR:-build-asan}
  if [ ! -f "$ORBISK_BUILD_DIR/build.ninja" ]; then
    # scripts/build.sh sets ORBISK_WERROR from the environment.
    cmake -S . -B "$ORBISK_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_SANITIZE=ON
  fi
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
bash scripts/build.sh
BUILD_DIR=${ORBISK_BUILD_DIR:-build}
started=""
if [ -z "${ORBISK_TEST_MYSQL_PORT:-}" ]; then
  MDB_DIR=$(mktemp -d /tmp/orbisk-mariadb.XXXXXX)
  export ORBISK_TEST_MYSQL_PORT=$((20000 + RANDOM % 20000))
  bash scripts/mariadb-test-server.sh start "$MDB_DIR" "$ORBISK_TEST_MYSQL_PORT"
  started=$MDB_DIR
  trap 'bash scripts/mariadb-test-server.sh stop "$started"; rm -rf "$started"' EXIT
fi
export ORBISK_TEST_MYSQL_HOST=127.0.0.1 ORBISK_TEST_MYSQL_REQUIRED=1 QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout "${ORBISK_TEST_TIMEOUT:-300}"

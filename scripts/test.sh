#!/usr/bin/env bash
# Installs what is missing, builds, starts a MariaDB server of its own on loopback, runs every test, stops the server.
# ORBISK_TEST_MYSQL_PORT can point at a server already running on 127.0.0.1 (user root, no password).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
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
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 300

#!/usr/bin/env bash
# Installs what is missing, builds, puts the sample books into the program folder on first use, starts Orbisk.
# Extra arguments go to the program (user name, Base64 password, qxsqlini=<file>).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${ORBISK_BUILD_DIR:-build}
HOME_DIR=${ORBISK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/orbisk}
mkdir -p "$HOME_DIR"
if [ ! -e "$HOME_DIR/qxsql.ini" ]; then
  echo "Setting up the sample books in $HOME_DIR"
  # Without a folder argument the set-up also writes QXWIN.INI into the Windows folder (ORBISK_WINDIR, else
  # ~/.config/orbisk) when it has none: the remembered date ranges at the books' latest year.
  ORBISK_HOME="$HOME_DIR" "$BUILD_DIR/data/orbisk-books" setup
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Orbisk on the offscreen platform (no window will be visible)."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$BUILD_DIR/orbisk" "$@"

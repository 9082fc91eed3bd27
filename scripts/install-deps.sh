#!/usr/bin/env bash
# Installs the Debian 12 packages Orbisk builds, runs and tests with. Safe to run again.
# libreoffice-calc-nogui (soffice) and poppler-utils (pdftotext) read the exported files back in the tests;
# adwaita-icon-theme gives the toolbar and menu icons where the desktop has no icon theme (and on offscreen runs);
# libqt6svg6 draws the pictures bundled for the icons a theme lacks; fonts-liberation2 has the families metric-
# compatible with the report fonts named in the settings (Arial, Times New Roman, Courier New); libxcb1-dev gives
# the keys typed ahead of a dialog their way to it on X11, and xvfb the X server the tests of tests/x11 type on;
# libmariadb-dev the headers of the client library Qt's MySQL driver loads, through which the rows are read.
set -euo pipefail
PKGS=(g++ cmake ninja-build ccache pkg-config
      qt6-base-dev libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc
      libcurl4-openssl-dev libxlsxwriter-dev libsqlite3-dev libmariadb-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      mariadb-server mariadb-client python3 python3-pyftpdlib python3-openssl openssl
      unixodbc-dev tdsodbc
      libreoffice-calc-nogui poppler-utils
      adwaita-icon-theme libqt6svg6 fonts-liberation2 libxcb1-dev xvfb)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

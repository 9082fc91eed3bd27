#!/usr/bin/env bash
# Takes screenshots of the program's main windows and dialogs on a virtual X server (Xvfb), at 1600x1000 and at
# scale 2 (QT_SCALE_FACTOR=2 on the same screen), with the sample books in a fresh program folder. Not part of the
# tests: a person looks at the pictures.
#
#   bash scripts/screenshots.sh [OUTPUT_FOLDER]     (default: /tmp/orbisk-screenshots)
#
# The program takes its own pictures through the scripted actions (ORBISK_UI_ACTIONS, the "shot" line), so no
# screenshot tool is needed; Xvfb (package xvfb) is. Pictures: <scale>-<name>.png. A click on the Family or Entity
# option is preceded by its focus, as a mouse click gives it (the options act on their focus).
# ORBISK_SCREENSHOT_WM=openbox (or another window manager) runs the sessions under that window manager, so that the
# pictures show the windows' frames and title bars where a user's desktop places them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ORBISK_BUILD_DIR:-build}
OUT=${1:-/tmp/orbisk-screenshots}
command -v Xvfb >/dev/null || { echo "Xvfb is missing: apt-get install xvfb" >&2; exit 1; }
[ -x "$BUILD_DIR/orbisk" ] || { echo "build the program first (bash scripts/build.sh)" >&2; exit 1; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'kill "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

# A free display number.
DISPLAY_NO=91
while [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ] || [ -e "/tmp/.X$DISPLAY_NO-lock" ]; do DISPLAY_NO=$((DISPLAY_NO + 1)); done
Xvfb ":$DISPLAY_NO" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ] && break; sleep 0.1; done
if [ -n "${ORBISK_SCREENSHOT_WM:-}" ]; then
  DISPLAY=":$DISPLAY_NO" "$ORBISK_SCREENSHOT_WM" >/dev/null 2>&1 &
  WM_PID=$!
  sleep 1
fi

# Runs one scripted session: $1 the scale, $2 the picture prefix, $3 "answered" to answer every box with its
# default button (the About box is one of them, so the session that pictures it shows its boxes), the actions on
# standard input.
session() {
  local scale=$1 name=$2 answered=${3:-answered}
  # A fresh program folder for each session and scale.
  local run="$WORK/$scale-$name"
  local home="$run/home" windir="$run/windows"
  mkdir -p "$home" "$windir"
  ORBISK_HOME="$home" ORBISK_WINDIR="$windir" "$BUILD_DIR/data/orbisk-books" setup >/dev/null
  sed "s|@OUT@|$OUT/$scale|g" > "$run/actions"
  # Boxes are answered with their default button; the log says what was shown.
  local script=()
  if [ "$answered" = answered ]; then
    : > "$run/answers"
    script=(ORBISK_UI_SCRIPT="$run/answers" ORBISK_UI_LOG="$OUT/$scale-$name.log")
  fi
  env DISPLAY=":$DISPLAY_NO" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" ORBISK_HOME="$home" ORBISK_WINDIR="$windir" \
    ORBISK_FIXED_NOW=2009-01-31T09:00:00 ORBISK_UI_ACTIONS="$run/actions" "${script[@]}" \
    timeout 180 "$BUILD_DIR/orbisk" >"$OUT/$scale-$name.out" 2>&1 || true
}

for scale in 1 2; do
  # The selection window, a family statement, Format Cells, Report Setup, About.
  session "$scale" statement shown <<'EOF'
waitfor frmRepSel
wait 800
shot frmRepSel @OUT@-selection.png
focus optEntityFamily1
click optEntityFamily1
choose cboEntityFamily1 Tarrow Family
click optRptSel1
wait 300
choose lstRepSel Summary Income Statement
wait 300
shot frmRepSel @OUT@-selection-family.png
focus cmdRptSel15
wait 300
shot frmRepSel @OUT@-selection-dates.png
click cmdRptSel12
waitfor faReport
wait 2500
shot frmReport @OUT@-family-statement.png
menu frmReport Format|Cells
waitfor frmFmtCells
wait 800
shot frmFmtCells @OUT@-format-cells.png
close frmFmtCells
wait 300
menu frmReport Format|Report Layout
waitfor frmRepSetup
wait 1200
shot frmRepSetup @OUT@-report-setup.png
close frmRepSetup
wait 300
menu frmReport Help|About Orbisk
waitfor frmAbout
wait 800
shot frmAbout @OUT@-about.png
close frmAbout
wait 300
menu frmReport File|Exit
EOF
  # A holdings report, an allocation report with its bars, Edit Securities.
  session "$scale" holdings <<'EOF'
waitfor frmRepSel
wait 800
focus optEntityFamily2
click optEntityFamily2
choose cboEntityFamily2 Hollis & Mae Tarrow
click optRptSel4
wait 300
items lstRepSel @OUT@-investment-reports.txt
click cmdRptSel12
waitfor faReport
wait 2500
shot frmReport @OUT@-holdings.png
menu frmReport File|New
waitfor frmRepSel
click optRptSel11
wait 300
items lstRepSel @OUT@-allocation-reports.txt
choose lstRepSel Investment Asset Allocation
wait 300
shot frmRepSel @OUT@-selection-allocation.png
click cmdRptSel4
waitfor frmRptAllocOptions
wait 500
click cmdRptAllocOpt4
waitfor frmUpdateUserSec
wait 1200
shot frmUpdateUserSec @OUT@-edit-securities.png
close frmUpdateUserSec
wait 300
close frmRptAllocOptions
wait 300
click cmdRptSel12
waitfor faReport
wait 2500
shot frmReport @OUT@-allocation.png
menu frmReport File|Exit
EOF
  # The families window and the chart of accounts selection window.
  session "$scale" windows <<'EOF'
waitfor frmRepSel
wait 800
click cmdRptSel11
waitfor frmFamily
wait 1500
shot frmFamily @OUT@-families.png
close frmFamily
wait 500
focus optEntityFamily2
click optEntityFamily2
choose cboEntityFamily2 Hollis & Mae Tarrow
click chkRptSel1
click cmdRptSel13
waitfor frmCOASel
wait 1500
shot frmCOASel @OUT@-chart-selection.png
close frmCOASel
wait 500
menu frmReport File|Exit
EOF
  # Chart of Accounts Selection from an income statement's selection (its month and year), Sort, Help over Format
  # Cells (the help window above the dialog, both on the picture of the report window's area).
  session "$scale" sort-help <<'EOF'
waitfor frmRepSel
wait 800
focus optEntityFamily2
click optEntityFamily2
choose cboEntityFamily2 Hollis & Mae Tarrow
click optRptSel1
wait 300
choose lstRepSel Summary Income Statement
click chkRptSel1
click cmdRptSel13
waitfor frmCOASel
wait 1500
shot frmCOASel @OUT@-chart-selection-statement.png
close frmCOASel
wait 500
click chkRptSel1
click cmdRptSel12
waitfor faReport
wait 2500
menu frmReport Data|Sort Report
waitfor frmSortRept
wait 800
shot frmSortRept @OUT@-sort.png
close frmSortRept
wait 300
menu frmReport Format|Cells
waitfor frmFmtCells
wait 800
click cmdHelp
waitfor frmHelp
wait 1500
shot frmReport @OUT@-help-over-format-cells.png
close frmHelp
wait 300
close frmFmtCells
wait 300
menu frmReport File|Exit
EOF
  # Blended Indexes (from the return reports' options), Select Account (from the account qualifier) and Select
  # Payee/Payor (from the payee box of Transactions by Payee).
  session "$scale" lists <<'EOF'
waitfor frmRepSel
wait 800
focus optEntityFamily2
click optEntityFamily2
choose cboEntityFamily2 Hollis & Mae Tarrow
click cmdRptSel7
waitfor frmAcctQual
wait 500
click cmdAcctQual4
waitfor frmActList
wait 1200
shot frmActList @OUT@-select-account.png
close frmActList
wait 300
close frmAcctQual
wait 300
click optRptSel10
wait 300
click cmdRptSel4
waitfor frmRptROIOptions
wait 500
click cmdRptROIOpt5
waitfor frmBlendIndex
wait 1200
shot frmBlendIndex @OUT@-blended-indexes.png
close frmBlendIndex
wait 300
close frmRptROIOptions
wait 300
click optRptSel7
wait 300
choose lstRepSel Transactions by Payee
wait 300
click cmdRptSel12
waitfor frmPayBox
wait 500
click cmdPayBox0
waitfor frmPayList
wait 1200
shot frmPayList @OUT@-select-payee.png
close frmPayList
wait 300
close frmPayBox
wait 800
menu frmRepSel File|Exit
EOF
  # Show/Hide Columns and Report Layout over a wide report (the holdings report with its many columns).
  session "$scale" columns <<'EOF'
waitfor frmRepSel
wait 800
focus optEntityFamily2
click optEntityFamily2
choose cboEntityFamily2 Hollis & Mae Tarrow
click optRptSel4
wait 300
click cmdRptSel12
waitfor faReport
wait 2500
menu frmReport Data|Show/Hide Columns
waitfor frmShowCols
wait 800
shot frmShowCols @OUT@-show-hide-columns.png
close frmShowCols
wait 300
menu frmReport Format|Report Layout
waitfor frmRepSetup
wait 1200
shot frmRepSetup @OUT@-report-layout.png
close frmRepSetup
wait 300
menu frmReport File|Exit
EOF
  # The print preview of a holdings report, its Layout dialog and the preview in front again after it; Add New Custom
  # Report (a box of its own, shown).
  session "$scale" preview shown <<'EOF'
waitfor frmRepSel
wait 800
focus optEntityFamily2
click optEntityFamily2
choose cboEntityFamily2 Hollis & Mae Tarrow
click optRptSel4
wait 300
click cmdRptSel12
waitfor faReport
wait 2500
menu frmReport File|Print Preview
waitfor frmPreview
wait 1500
shot frmPreview @OUT@-print-preview.png
click cmdPrint2
waitfor frmRepSetup
wait 1200
close frmRepSetup
wait 800
shot frmPreview @OUT@-print-preview-after-layout.png
close frmPreview
wait 500
menu frmReport File|Add New Custom Report
waitfor frmInputBox
wait 800
shot frmInputBox @OUT@-add-custom-report.png
close frmInputBox
wait 300
menu frmReport File|Exit
EOF
  # The return report options (three columns of options on a wide screen, two and a row below on a narrow one).
  session "$scale" return-options <<'EOF'
waitfor frmRepSel
wait 800
focus optEntityFamily2
click optEntityFamily2
choose cboEntityFamily2 Hollis & Mae Tarrow
click optRptSel10
wait 300
click cmdRptSel4
waitfor frmRptROIOptions
wait 1000
shot frmRptROIOptions @OUT@-return-options.png
close frmRptROIOptions
wait 300
close frmRepSel
wait 300
menu frmReport File|Exit
EOF
done
ls -1 "$OUT"/*.png

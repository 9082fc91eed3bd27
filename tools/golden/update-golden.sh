#!/bin/bash
# Rewrites the golden files of the statements, the investment, tax, chart, payee, allocation, transaction and return reports (tests/engines/*/golden/*.csv): runs the golden-file test in its
# writing mode, which runs every report through the report runner on fresh sample books with the fixed clock.
# Review the changes (git diff) against data/sample/README.md before committing them.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" -j"${ORBISK_JOBS:-2}" --target test_engines orbisk-report-runner
ORBISK_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen "$build/tests/test_engines" --gtest_filter='GoldenReports.*'
git status --short tests/engines/statements/golden tests/engines/investments/golden tests/engines/taxlists/golden tests/engines/allocation/golden tests/engines/account_transactions/golden \
    tests/engines/returns/golden

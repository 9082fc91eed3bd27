#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and UBSan into build-fuzz/ and runs each for
# the given number of seconds (default 300), starting from the seeds in fuzz/corpus/<target>. Installs clang when
# it is missing. New inputs go to build-fuzz/corpus/<target>, findings to build-fuzz/findings/<target>/; the exit
# code is 1 when any target found something.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets: saved_report settings_file rtf_reader connect_string
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-300}
[ $# -gt 0 ] && shift
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(saved_report settings_file rtf_reader connect_string)
if ! command -v clang++ >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang
fi
bash scripts/install-deps.sh
BUILD_DIR=build-fuzz
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DORBISK_FUZZ=ON
fi
cmake --build "$BUILD_DIR" --parallel "${ORBISK_JOBS:-$(nproc)}" --target "${TARGETS[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1
failed=0
for t in "${TARGETS[@]}"; do
  mkdir -p "$BUILD_DIR/corpus/$t" "$BUILD_DIR/findings/$t"
  echo "== fuzz_$t for ${SECONDS_EACH}s"
  if ! "$BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$t/" \
      "$BUILD_DIR/corpus/$t" "fuzz/corpus/$t" >"$BUILD_DIR/fuzz_$t.log" 2>&1; then
    echo "fuzz_$t found something: see $BUILD_DIR/fuzz_$t.log and $BUILD_DIR/findings/$t/"
    failed=1
  fi
  grep -E "^(stat::number_of_executed_units|Done)" "$BUILD_DIR/fuzz_$t.log" || true
done
exit $failed

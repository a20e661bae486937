#!/usr/bin/env bash
# Runs every test of the project: the core's unit and behaviour tests (plain and under
# AddressSanitizer + UndefinedBehaviorSanitizer), the data checks, the Windows program end to end
# under Wine (64-bit from its release ZIP, and the 32-bit program), its reliability runs under Wine
# (starts and closes, one instance, code page 1252), and a bounded fuzzing run of the readers.
# Installs what it needs on a fresh Debian machine. Prints each stage with its time and ends with one
# summary line of the tests counted: "test-all: N passed, M failed". Writes only under build/ (logs in build/logs/).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/stages.sh
logs="$root/build/logs"
mkdir -p "$logs"
rm -f "$logs"/*.log  # this run's logs only

passed=0
failed=0
count() {  # log: adds the counts of the test runners' closing lines in it
  local p f t
  while read -r p f t; do
    passed=$((passed + t - f)); failed=$((failed + f))
  done < <(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/0 \1 \2/p' "$1")
  while read -r p f; do
    passed=$((passed + p)); failed=$((failed + f))
  done < <(sed -n 's/^[a-z0-9-]*: \([0-9]*\) passed, \([0-9]*\) failed.*/\1 \2/p' "$1")
}
run() {  # log-name command...: runs one stage's command, its output shown and kept in build/logs
  local name=$1 rc=0
  shift
  "$@" 2>&1 | tee "$logs/$name.log" || rc=$?
  count "$logs/$name.log"
  return "$rc"
}
finish() {
  local status=$?
  stage_end
  stage_summary test-all
  # The failures again, so that the end of the output names them.
  grep -h -E '^(e2e|reliability) FAIL |^\[  FAILED  \] [A-Za-z]|^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*|^fuzz: .*CRASH|^datagen: .*FAIL' "$logs"/*.log 2>/dev/null \
    | sort -u | head -40 | sed 's/^/test-all: failed: /' || true
  if ((status)); then
    echo "test-all: FAILED (exit status $status); logs in build/logs/"
    echo "test-all: $passed passed, $((failed > 0 ? failed : 1)) failed"
  else
    echo "test-all: $passed passed, $failed failed"
  fi
  exit "$status"
}
trap finish EXIT

stage "set-up: packages"
scripts/install-packages.sh test-all cmake g++ ninja-build libgtest-dev libgmock-dev python3 python3-pil python3-dbfread shapelib opencc
scripts/setup-wine.sh

stage "core tests"
cmake -S . -B build/core -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/core
run core ctest --test-dir build/core --output-on-failure -j2

stage "core tests under ASan + UBSan"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZIZIZ_SANITIZE=ON >/dev/null
cmake --build build/sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run sanitize ctest --test-dir build/sanitize --output-on-failure -j2

stage "data checks"
run datagen tools/datagen/check.sh

stage "end to end under Wine"
run e2e tests/e2e/run.sh

stage "reliability under Wine: 50 starts and closes, one instance, code page 1252"
run reliability tests/e2e/reliability.sh 50

stage "fuzzing the readers (20 s per target)"
run fuzz tests/fuzz/run.sh 20

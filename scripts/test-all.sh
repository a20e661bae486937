#!/usr/bin/env bash
# Runs every test of the project: the core's unit and behaviour tests (plain and under
# AddressSanitizer + UndefinedBehaviorSanitizer), the data checks, and the Windows
# program end to end under Wine. Installs what it needs on a fresh Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

need_apt=()
for pkg in cmake g++ ninja-build libgtest-dev libgmock-dev python3-dbfread shapelib; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need_apt+=("$pkg")
done
if ((${#need_apt[@]})); then
  echo "== installing ${need_apt[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need_apt[@]}" >/dev/null
fi

echo "== core tests"
cmake -S . -B build/core -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/core
ctest --test-dir build/core --output-on-failure -j2

echo "== core tests under ASan + UBSan"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZIZIZ_SANITIZE=ON >/dev/null
cmake --build build/sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/sanitize --output-on-failure -j2

for extra in tools/datagen/check.sh tests/e2e/run.sh; do
  if [[ -x "$extra" ]]; then
    echo "== $extra"
    "$root/$extra"
  fi
done
echo "== all tests passed"

#!/usr/bin/env bash
# Builds the Windows program with mingw-w64: build/win64 (64-bit) and, with --both, build/win32 (32-bit).
# Prints the path of the 64-bit exe on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."

build() {  # arch dir
  cmake -S . -B "build/$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIZIZ_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$1.cmake" >/dev/null
  cmake --build "build/$2" >&2
}

build x86_64 win64
if [[ "${1:-}" == "--both" ]]; then build i686 win32; fi
echo "$(pwd)/build/win64/src/platform/win32/ziziz.exe"

#!/usr/bin/env bash
# Builds the Windows program with mingw-w64 into build/win64 (64-bit, the default), build/win32 (--32)
# or both (--both). Prints the path of the exe built last on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."

build() {  # arch dir
  # The toolchain file counts only when the build folder is made: given again, CMake warns that it is unused.
  local toolchain=()
  [[ -f "build/$2/CMakeCache.txt" ]] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$1.cmake")
  cmake -S . -B "build/$2" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DZIZIZ_TESTS=OFF "${toolchain[@]}" >/dev/null
  cmake --build "build/$2" >&2
  echo "$(pwd)/build/$2/src/win32/ziziz.exe"
}

case "${1:-}" in
  --32) build i686 win32 ;;
  --both) build i686 win32 >/dev/null; build x86_64 win64 ;;
  *) build x86_64 win64 ;;
esac

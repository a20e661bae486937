#!/bin/sh
# Builds the measuring program ziziz-winbench.exe (64-bit, static) with mingw-w64 into DIR (default
# build/winbench); prints its path. One source file, no part of the panel: a plain compiler call.
set -eu
cd "$(dirname "$0")/../.."
dir=${1:-build/winbench}
mkdir -p "$dir"
x86_64-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -static -mconsole -s \
  bench/wine/winbench.cpp -o "$dir/ziziz-winbench.exe" -lpsapi -lwinmm
echo "$(cd "$dir" && pwd)/ziziz-winbench.exe"

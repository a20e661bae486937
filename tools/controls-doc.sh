#!/usr/bin/env bash
# Writes docs/CONTROLS.md from the control table, the roles and the handler table, or with --check
# compares the file with what it would write and fails on a difference.
#
#   tools/controls-doc.sh [--check] [--bin PATH]
#
# PATH is the built ziziz-controls-doc; by default the one of build/core, brought up to date first
# (cmake --build build/core -j2 --target ziziz-controls-doc), so that it reads the sources as they are.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
bin=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --check) check=1 ;;
    --bin) bin="$2"; shift ;;
    *) echo "usage: tools/controls-doc.sh [--check] [--bin PATH]" >&2; exit 2 ;;
  esac
  shift
done
if [[ -z "$bin" ]]; then
  bin="$root/build/core/tools/controls_doc/ziziz-controls-doc"
  if [[ ! -f "$root/build/core/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$root/build/core" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  fi
  if ! built="$(cmake --build "$root/build/core" -j2 --target ziziz-controls-doc 2>&1)"; then
    echo "$built" >&2
    exit 1
  fi
fi

doc="$root/docs/CONTROLS.md"
generated="$(mktemp)"
trap 'rm -f "$generated"' EXIT
"$bin" "$root/src/layout/roles.h" >"$generated"

if [[ $check -eq 0 ]]; then
  cp "$generated" "$doc"
  echo "wrote docs/CONTROLS.md"
  exit 0
fi
if ! diff -u --label docs/CONTROLS.md --label generated "$doc" "$generated"; then
  echo "docs/CONTROLS.md is out of date: run tools/controls-doc.sh to write it" >&2
  exit 1
fi

#!/usr/bin/env bash
# Wubi mode on the tuning corpus: keys and clicks per hanzi through the real handlers, beside full
# Wubi 86 codes.
#
# usage: bench/wubi/run.sh
#   reads the corpus bench/tuning-corpus.sh names: ../shared/corpus/tuning when it exists
#   (CORPUS=DIR to choose another folder), otherwise build/corpus, built by bench/corpus.sh.
# Needs: cmake, ninja, g++, /usr/bin/python3 (for the code table, from the same Debian package as
# the data: tools/datagen/sources.py; fetched into build/datagen-cache).
set -euo pipefail
cd "$(dirname "$0")/../.."

corpus=$(bench/tuning-corpus.sh)

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIZIZ_TESTS=OFF >/dev/null
cmake --build build/bench --target ziziz_wubi >/dev/null
codes=build/bench/wubi86-codes.tsv
[[ -s "$codes" ]] || /usr/bin/python3 bench/wubi/codes.py --out "$codes"

echo "corpus: $corpus" >&2
build/bench/bench/ziziz_wubi --data "${DATA:-data}" --corpus "$corpus" --codes "$codes" "$@"

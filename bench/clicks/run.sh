#!/usr/bin/env bash
# Clicks per character on the tuning corpus, with the pinyin keyboard yardsticks.
#
# usage: bench/clicks/run.sh [--sample N]
#   reads the corpus bench/tuning-corpus.sh names: ../shared/corpus/tuning when it exists
#   (CORPUS=DIR to choose another folder), otherwise build/corpus, built by bench/corpus.sh.
# Needs: cmake, ninja, g++, /usr/bin/python3 (for the yardstick table, from the same Debian
# packages as the data: tools/datagen/sources.py; fetched into build/datagen-cache).
set -euo pipefail
cd "$(dirname "$0")/../.."

corpus=$(bench/tuning-corpus.sh)

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIZIZ_TESTS=OFF >/dev/null
cmake --build build/bench --target ziziz_clicks >/dev/null
table=build/bench/yardsticks.tsv
[[ -s "$table" ]] || /usr/bin/python3 bench/clicks/yardsticks.py --out "$table"

echo "corpus: $corpus" >&2
build/bench/bench/ziziz_clicks --data data --corpus "$corpus" --yardsticks "$table" "$@"

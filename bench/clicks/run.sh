#!/usr/bin/env bash
# Clicks per character on the tuning corpus, with the pinyin keyboard yardsticks.
#
# usage: bench/clicks/run.sh [--traditional] [--sample N] [other options of ziziz_clicks]
#   reads the corpus bench/tuning-corpus.sh names: ../shared/corpus/tuning when it exists
#   (CORPUS=DIR to choose another folder), otherwise build/corpus, built by bench/corpus.sh.
#   --traditional  also measures 繁 output: converts each text of the corpus with OpenCC's
#                  command-line tool (`opencc -c s2tw.json`, Debian package opencc, installed when
#                  missing) into build/traditional-corpus and passes that folder as the reference.
#   --no-ascii     leaves out the ASCII replay: the hanzi figures in a few minutes (the ASCII
#                  replay of the whole corpus takes hours on the shared machine).
#   --learn-only   as --predict with the switch off: what learning alone does
#   --no-learning  as --predict with nothing learnt: what the next-word model alone does
#   --predict      prediction (预测) on: the text entered as a greedy user of the phrase grid's
#                  completions and predicted words enters it, the cheapest plan over the rows seen
#                  beside it (no ASCII replay); --twice a second pass with what the first taught.
# Needs: cmake, ninja, g++, /usr/bin/python3 (for the yardstick table, from the same Debian
# packages as the data: tools/datagen/sources.py; fetched into build/datagen-cache).
set -euo pipefail
cd "$(dirname "$0")/../.."

traditional=0
args=()
for a in "$@"; do
  if [[ "$a" == --traditional ]]; then traditional=1; else args+=("$a"); fi
done

corpus=$(bench/tuning-corpus.sh)

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIZIZ_TESTS=OFF >/dev/null
cmake --build build/bench --target ziziz_clicks >/dev/null
table=build/bench/yardsticks.tsv
[[ -s "$table" ]] || /usr/bin/python3 bench/clicks/yardsticks.py --out "$table"

if ((traditional)); then
  scripts/install-packages.sh clicks opencc
  reference=build/traditional-corpus
  rm -rf "$reference"
  mkdir -p "$reference"
  echo "converting the corpus with opencc $(dpkg-query -W -f='${Version}' opencc) (s2tw) into $reference" >&2
  for f in "$corpus"/*.txt; do
    opencc -c s2tw.json -i "$f" -o "$reference/$(basename "$f")"
  done
  args+=(--traditional "$reference")
fi

echo "corpus: $corpus" >&2
build/bench/bench/ziziz_clicks --data data --corpus "$corpus" --yardsticks "$table" ${args[@]+"${args[@]}"}

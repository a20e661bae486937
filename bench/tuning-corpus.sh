#!/usr/bin/env bash
# Prints the folder of the tuning corpus the click benchmarks read: $CORPUS, else ../shared/corpus/tuning
# beside the clone; when that folder does not exist, build/corpus, made by bench/corpus.sh if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
corpus="${CORPUS:-$root/../shared/corpus/tuning}"
if [[ ! -d "$corpus" ]]; then
  corpus="$root/build/corpus"
  [[ -s "$corpus/libreoffice_help_zh.txt" ]] || bench/corpus.sh "$corpus" >&2
fi
echo "$corpus"

#!/usr/bin/env bash
# Append durability: a process appending to a copy of the shipped phrase table is killed with
# SIGKILL at a random moment, again and again; after each kill python3-dbfread and the panel's
# own reader must open the table and every record must be whole.
#
# usage: bench/durability/run.sh [KILLS]   (default 200)
# Needs: cmake, ninja, g++, /usr/bin/python3 with python3-dbfread.
set -euo pipefail
cd "$(dirname "$0")/../.."
kills=${1:-200}

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIZIZ_TESTS=OFF >/dev/null
cmake --build build/bench --target ziziz_append_loop >/dev/null
loop=build/bench/bench/ziziz_append_loop

dir=$(mktemp -d /tmp/ziziz-durability.XXXXXX)
trap 'rm -rf "$dir"' EXIT
cp data/cz.dbf "$dir/original.dbf"
cp data/cz.dbf "$dir/cz.dbf"

damaged=0
for ((i = 1; i <= kills; i++)); do
  rm -f "$dir/started"
  "$loop" "$dir" >"$dir/started" &
  pid=$!
  # Once the table is open, 1 to 40 ms: the kill lands anywhere in an append (each takes a few ms).
  until [[ -s "$dir/started" ]] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
  sleep "$(printf '0.%03d' $((RANDOM % 40 + 1)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  if ! appended=$(/usr/bin/python3 bench/durability/check_table.py "$dir/cz.dbf" "$dir/original.dbf"); then
    echo "kill $i: python3-dbfread: $appended"
    damaged=$((damaged + 1))
  elif ! ours=$("$loop" --check "$dir" 2>&1); then
    echo "kill $i: the panel's reader: $ours"
    damaged=$((damaged + 1))
  fi
done
echo "kills: $kills; damaged tables: $damaged; records appended in all: ${appended:-?} (python3-dbfread), live records: ${ours:-?} (the panel's reader)"
[[ $damaged -eq 0 ]]

#!/usr/bin/env bash
# The user's lists under SIGKILL: the panel's core, on the in-memory desktop with real files in a
# folder, captures sentences from the clipboard and adds Wubi words, its save timer ticking on the
# real clock, and is killed with SIGKILL at a random moment, again and again in the same folder.
# After each kill a fresh start must load every file, and email.txt and mywb.txt must hold at least
# what the lists held 2 s before the kill (from the journal the worker appends after each change).
#
# usage: bench/durability/kill-lists.sh [KILLS]   (default 200)
# Needs: cmake, ninja, g++. Runs on Linux; it is the core, not the Windows program.
set -euo pipefail
cd "$(dirname "$0")/../.."
kills=${1:-200}

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIZIZ_TESTS=OFF >/dev/null
cmake --build build/bench --target ziziz_kill_lists >/dev/null
worker=build/bench/bench/ziziz_kill_lists

dir=$(mktemp -d /tmp/ziziz-kill-lists.XXXXXX)
trap 'rm -rf "$dir"' EXIT
# A first start in an empty folder: the phrase table and the banner movie only.
cp data/cz.dbf data/readme.swf "$dir/"

failed=0
during_start=0
checked=0
for ((i = 1; i <= kills; i++)); do
  rm -f "$dir/journal"
  "$worker" run "$dir" "$i" &
  pid=$!
  # 0 to 6.05 s after the launch: some kills land in the start, most while the lists change.
  ms=$(( (RANDOM * 32768 + RANDOM) % 6050 ))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || { echo "kill $i: the worker had stopped"; failed=$((failed + 1)); }
  killed_at=$(date +%s%N)
  wait "$pid" 2>/dev/null || true
  [[ -s "$dir/journal" ]] || during_start=$((during_start + 1))
  if ! result=$("$worker" check "$dir" "$killed_at" "$i"); then
    echo "kill $i: $result"
    failed=$((failed + 1))
  fi
  [[ $result == *"checked"* ]] && checked=$((checked + 1))
done
echo "kills: $kills; in the start, before the first change: $during_start; with changes of this run 2 s before the kill to check: $checked; failed checks: $failed"
echo "at the end: $result; email.txt $(wc -c <"$dir/email.txt") bytes, mywb.txt $(wc -c <"$dir/mywb.txt") bytes"
[[ $failed -eq 0 ]]

#!/usr/bin/env bash
# Fuzzes every reader of outside input with libFuzzer, each target for SECONDS (default 20: the CI run;
# the report's run: 600). Seed corpora come from data/; every input that once crashed a target is kept
# in tests/fuzz/regressions/<target>/ and replayed first. A crash leaves its input in build/fuzz/crashes.
# Usage: tests/fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
seconds=${1:-20}
out="$root/build/fuzz"
tests/fuzz/build.sh >/dev/null

# Seed corpora: files of the shipped data of the kind each target reads.
corpus="$out/corpus"
rm -rf "$corpus" && mkdir -p "$corpus"/{line_file,level_file,user_lists,captions,phrase_table,banner,predict_model} "$out/crashes"
cp data/user5.txt data/email.txt data/newq.dat data/bbzhong.txt "$corpus/line_file/" 2>/dev/null || true
for f in data/new*.dat data/bbzhong.txt data/bbshi.txt data/wbxx.txt data/wb一.txt data/wb一b.txt; do
  [[ -f "$f" ]] && cp "$f" "$corpus/level_file/"
done
{ for k in 0 1 2 3 4 5; do cat "data/user$k.txt"; printf '\0'; done; cat data/email.txt; printf '\0'; printf '%s\r\n' 工 了 | iconv -f UTF-8 -t GBK; } \
  >"$corpus/user_lists/data" 2>/dev/null || true
cp data/readme.swf "$corpus/banner/" 2>/dev/null || true
printf '%s' 12345 >"$corpus/captions/handle"; printf '%s' -5 >"$corpus/captions/negative"
printf '%s' mipForm2 >"$corpus/captions/design"; printf '%s' "" >"$corpus/captions/empty"
# cz.dbf's header and first 200 records as a table of its own (the whole table is longer than -max_len).
python3 - data/cz.dbf "$corpus/phrase_table/cz-200.dbf" <<'PY' || true
import struct, sys
data = open(sys.argv[1], 'rb').read()
header, record = struct.unpack_from('<HH', data, 8)
count = min(200, struct.unpack_from('<I', data, 4)[0])
out = bytearray(data[:header + count * record]) + b'\x1a'
struct.pack_into('<I', out, 4, count)
open(sys.argv[2], 'wb').write(out)
PY
# A small next-word table in the generator's own format (the shipped one is longer than -max_len).
python3 - "$root/tools/datagen" "$corpus/predict_model/small.dat" <<'PY' || true
import sys
sys.path.insert(0, sys.argv[1])
import predict
words = [("中华", 60), ("人民", 50), ("民族", 55), ("的", 10), ("我们", 30), ("共和国", 255)]
successors = {"中华": [("人民", 5), ("民族", 10)], "人民": [("的", 8)], "我们": [("的", 3), ("人民", 40)]}
words.sort(key=lambda w: w[0].encode("gbk"))
open(sys.argv[2], "wb").write(predict.encode(predict.Model(words, successors, {})))
PY

status=0
passes=0
failures=0
for target in line_file level_file user_lists captions phrase_table banner predict_model; do
  binary="$out/${target}_fuzz"
  regressions="$root/tests/fuzz/regressions/$target"
  if [[ -d "$regressions" ]] && compgen -G "$regressions/*" >/dev/null; then
    if "$binary" "$regressions"/* >"$out/$target-regressions.log" 2>&1; then
      echo "fuzz: $target: $(ls "$regressions" | wc -l) regression input(s) pass"
    else
      echo "fuzz: $target: a regression input fails again (see $out/$target-regressions.log)"; status=1
      failures=$((failures + 1))
    fi
  fi
  if "$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$out/crashes/$target-" "$corpus/$target" >"$out/$target.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log")
    cover=$(grep -o 'cov: [0-9]*' "$out/$target.log" | tail -1)
    echo "fuzz: $target: ${runs:-?} inputs in $seconds s, $cover, no crash"
    passes=$((passes + 1))
  else
    echo "fuzz: $target: CRASH (input in $out/crashes, log $out/$target.log)"; status=1
    failures=$((failures + 1))
    grep -E "ERROR|SUMMARY|#[0-9]+ 0x" "$out/$target.log" | head -15 || true
  fi
done
echo "fuzz: $passes passed, $failures failed"
exit "$status"

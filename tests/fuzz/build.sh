#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) into build/fuzz;
# prints their paths. clang has no GBK execution character set, so the sources are converted to GBK
# first (build/fuzz/src) and compiled as they are: the string literals keep their GBK bytes, as the
# GCC build makes them.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out="$root/build/fuzz"
# clang and its runtime (libFuzzer, the sanitizers): not on every fresh machine.
scripts/install-packages.sh fuzz clang libclang-rt-14-dev >&2

mkdir -p "$out/src" "$out/obj"
# A converted file is replaced only when it changed, so that a second build compiles only what changed.
headers_changed=0
convert() {  # from to
  mkdir -p "$(dirname "$2")"
  iconv -c -f UTF-8 -t GBK "$1" >"$2.new"
  if cmp -s "$2.new" "$2"; then rm "$2.new"; return; fi
  mv "$2.new" "$2"
  if [[ "$2" == *.h ]]; then headers_changed=1; fi
}
while IFS= read -r file; do convert "src/$file" "$out/src/$file"; done < <(
  cd src && find . -path ./win32 -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
for file in tests/fuzz/*.cpp tests/fuzz/*.h; do convert "$file" "$out/src/fuzz/$(basename "$file")"; done

# Any header that differs from the last build's (or a build that stopped half way) rebuilds everything.
sum=$(cd "$out/src" && find . -name '*.h' -print0 | sort -z | xargs -0 cat | md5sum | cut -d' ' -f1)
[[ "$(cat "$out/obj/headers.sum" 2>/dev/null)" == "$sum" ]] || headers_changed=1
rm -f "$out/obj/headers.sum"

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -Wno-invalid-source-encoding -I"$out/src" -DZIZIZ_VERSION="\"$(head -1 VERSION)\"")
# The core and the in-memory desktop, once, two compilers at a time.
objects=()
running=0
while IFS= read -r file; do
  object="$out/obj/$(echo "${file#./}" | tr / _).o"
  objects+=("$object")
  [[ $headers_changed -eq 0 && "$object" -nt "$out/src/$file" ]] && continue
  clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$out/src/$file" -o "$object" &
  running=$((running + 1))
  if ((running == 2)); then wait -n; running=$((running - 1)); fi
done < <(cd "$out/src" && find . -path ./fuzz -prune -o -name '*.cpp' -print)
wait
echo "$sum" >"$out/obj/headers.sum"
for target in line_file level_file user_lists captions phrase_table banner predict_model; do
  clang++ "${flags[@]}" -fsanitize=fuzzer "$out/src/fuzz/${target}_fuzz.cpp" "${objects[@]}" -o "$out/${target}_fuzz"
  echo "$out/${target}_fuzz"
done

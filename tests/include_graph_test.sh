#!/usr/bin/env bash
# tools/include-graph.py on small trees: a cycle through a third folder fails the check and names its
# pairs; a header named from the including file's folder counts; platform/<x> is a folder of its own;
# the same tree without the closing include passes.
set -euo pipefail
graph="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tools/include-graph.py"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() { echo "include_graph_test: $*" >&2; exit 1; }

mkdir -p "$tree"/{a,b,c,platform/desk}
echo '#include "b/b.h"' >"$tree/a/a.cpp"
echo '#include "c/c.h"' >"$tree/b/b.h"
printf '#include "c2.h"\n#include "platform/desk/d.h"\n' >"$tree/c/c.h"
echo '#include "../a/a.h"' >"$tree/c/c2.h"   # closes a -> b -> c -> a
echo '// a' >"$tree/a/a.h"
printf '#include "platform/p.h"\n' >"$tree/platform/desk/d.h"
echo '// p' >"$tree/platform/p.h"

set +e
out="$(python3 "$graph" "$tree")"
rc=$?
set -e
[[ $rc -eq 1 ]] || fail "a cycle a -> b -> c -> a gave exit $rc, not 1"
pairs="$(python3 "$graph" "$tree" --pairs)"
[[ "$pairs" == $'a b\na c\nb c' ]] || fail "pairs of the cycle: got '$pairs'"
grep -qx 'c -> a platform/desk' <<<"$out" || fail "edges of c (an include beside the file, platform/desk): $out"
grep -qx 'platform/desk -> platform' <<<"$out" || fail "platform/desk is not a folder of its own: $out"
grep -q 'c -> a: c/c2.h -> ../a/a.h' <<<"$out" || fail "the include closing the cycle is not named: $out"

echo '// no include' >"$tree/c/c2.h"
python3 "$graph" "$tree" >/dev/null || fail "the tree without a cycle failed the check"
[[ -z "$(python3 "$graph" "$tree" --pairs)" ]] || fail "pairs printed for a tree without a cycle"
echo "include_graph_test: ok"

#!/usr/bin/env bash
# Where the panel's start goes under Wine (figures, no assertion): starts the panel RUNS times with
# ZIZIZ_START_LOG and prints, for each phase and each kind of work the log names, the median over the
# runs. Own Xvfb (first free display from :95), the winbench prefix (build/winbench/prefix, made by
# bench/wine/run.sh when missing), the shipped data in a scratch folder.
# Usage: bench/wine/start-phases.sh [RUNS [EXE]]   (defaults 5 and the 64-bit build)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=${1:-5}
exe=${2:-}
scripts/setup-wine.sh >/dev/null
[[ -n "$exe" ]] || exe=$(scripts/build-windows.sh | tail -1)
probe_exe="$root/build/win64/src/platform/win32/probe/ziziz-probe.exe"
[[ -f "$probe_exe" ]] || scripts/build-windows.sh >/dev/null

work=$(mktemp -d /tmp/ziziz-phases.XXXXXX)
mkdir -p "$work/run"
source "$root/scripts/wine-session.sh"
wine_environment "${ZIZIZ_WINBENCH_PREFIX:-$root/build/winbench/prefix}"
export ZIZIZ_BOXES=log
xvfb_pid=""
cleanup() {
  local status=$?
  wineserver -k 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
start_display 95 "$work/xvfb.log"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then make_prefix; wineserver -w; fi
wineserver -p
cp -r "$root/data"/. "$work/run"/
cp "$exe" "$work/run/ziziz.exe"
cp "$probe_exe" "$work/ziziz-probe.exe"
cd "$work/run"
probe() { wine "$work/ziziz-probe.exe" "$@" | tr -d '\r'; }
wine "$work/ziziz-probe.exe" wait 0 >/dev/null 2>&1 || true  # a first Wine program: the prefix's shared state

log="$work/start.log"
for run in $(seq "$runs"); do
  ZIZIZ_START_LOG="$log" wine ziziz.exe >/dev/null 2>&1 &
  shell=$!
  probe wait 60 >/dev/null || { echo "start-phases: run $run: no panel" >&2; exit 1; }
  sleep 0.5
  probe close TmipForm1 >/dev/null || true
  for _ in $(seq 100); do kill -0 "$shell" 2>/dev/null || break; sleep 0.1; done
  kill "$shell" 2>/dev/null || true
  wait "$shell" 2>/dev/null || true
done

echo "start-phases: $runs starts, $(nproc) processors, $(wine --version), load $(cut -d' ' -f1-3 /proc/loadavg)"
# Phase lines: "name  END ms  (+DELTA)"; work lines: "  of which KIND  MS ms". Medians per name.
awk '
  /^--/ { next }
  /^  of which / { sub(/^  of which /, ""); ms = $(NF-1); $NF = ""; $(NF-1) = ""; name = "  of which " $0;
                   gsub(/ +$/, "", name); add(name, ms, ""); next }
  { delta = $NF; gsub(/[(+)]/, "", delta); end = $(NF-2); name = $0; sub(/ +[0-9.]+ ms +\(\+[0-9.]+\)$/, "", name);
    add(name, delta, end) }
  function add(name, value, end) {
    if (!(name in count)) order[++names] = name
    values[name, ++count[name]] = value; if (end != "") ends[name, count[name]] = end }
  function median(name, table,   n, i, j, t, a) {
    n = count[name]; for (i = 1; i <= n; i++) a[i] = table[name, i] + 0
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  END {
    for (k = 1; k <= names; k++) {
      name = order[k]
      if ((name, 1) in ends) printf "%-40s ends %7.1f ms  (+%.1f)\n", name, median(name, ends), median(name, values)
      else printf "%-40s      %7.1f ms\n", name, median(name, values)
    }
  }' "$log"

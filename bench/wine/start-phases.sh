#!/usr/bin/env bash
# Where the panel's start goes under Wine (figures, no assertion): starts the panel RUNS times with
# ZIZIZ_START_LOG and prints, for each phase and each kind of work the log names, the median over the
# runs. Given several exes, their starts take turns in the same run and the medians stand side by side
# (before and after a change). Own Xvfb (first free display from :95), the winbench prefix
# (build/winbench/prefix, made by bench/wine/run.sh), the shipped data in a scratch folder.
# Usage: bench/wine/start-phases.sh [RUNS [EXE ...]]   (defaults 5 and the 64-bit build)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
source "$root/scripts/wine-session.sh"
wine_fixed_layout "$root/bench/wine/start-phases.sh" "$@"
runs=${1:-5}
shift || true
exes=("$@")
scripts/setup-wine.sh >/dev/null
built=$(scripts/build-windows.sh | tail -1)
[[ ${#exes[@]} -gt 0 ]] || exes=("$built")
probe_exe="$root/build/win64/src/win32/probe/ziziz-probe.exe"

work=$(mktemp -d /tmp/ziziz-phases.XXXXXX)
mkdir -p "$work/run"
wine_environment "${ZIZIZ_WINBENCH_PREFIX:-$root/build/winbench/prefix}"
export ZIZIZ_BOXES=log
xvfb_pid=""
cleanup() {
  local status=$?
  wineserver -k 2>/dev/null || true
  end_processes "$xvfb_pid"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
start_display 95 "$work/xvfb.log"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then make_prefix; wineserver -w; fi
wineserver -p
cp -r "$root/data"/. "$work/run"/
for i in "${!exes[@]}"; do cp "${exes[$i]}" "$work/run/ziziz-$i.exe"; done
cp "$probe_exe" "$work/ziziz-probe.exe"
cd "$work/run"
probe() { wine "$work/ziziz-probe.exe" "$@" | tr -d '\r'; }
probe expect-count TmipForm1 0 >/dev/null 2>&1 || true  # a first Wine program: the prefix's shared state

for run in $(seq "$runs"); do
  for i in "${!exes[@]}"; do
    ZIZIZ_START_LOG="$work/start-$i.log" wine "ziziz-$i.exe" >/dev/null 2>&1 &
    shell=$!
    shell_entry=$(process_entry "$shell")
    probe wait 60 >/dev/null || { echo "start-phases: run $run of ${exes[$i]}: no panel" >&2; exit 1; }
    probe close TmipForm1 >/dev/null || true
    for _ in $(seq 100); do process_running "$shell_entry" || break; sleep 0.1; done
    end_processes "$shell_entry"
    wait "$shell" 2>/dev/null || true
  done
done

echo "start-phases: $(date -u +%Y-%m-%dT%H:%MZ), $runs starts each, $(nproc) processors, $(wine --version), load $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!exes[@]}"; do echo "  [$i] ${exes[$i]}"; done
# Phase lines "name  END ms  (+DELTA)" and work lines "  of which KIND  MS ms"; medians per name and exe.
awk '
  FNR == 1 { file++ }
  /^--/ { next }
  /^  of which / { name = $0; sub(/^  of which /, "  of which ", name); sub(/ +[0-9.]+ ms$/, "", name);
                   ms = $0; sub(/ ms$/, "", ms); sub(/.* /, "", ms); add(name, ms, ""); next }
  { end = $0; sub(/ ms +\(\+[0-9.]+\)$/, "", end); sub(/.* /, "", end);
    delta = $0; sub(/.*\(\+/, "", delta); sub(/\)$/, "", delta);
    name = $0; sub(/ +[0-9.]+ ms +\(\+[0-9.]+\)$/, "", name); add(name, delta, end) }
  function add(name, value, end) {
    if (!(name in seen)) { seen[name] = 1; order[++names] = name }
    n = ++count[name, file]; values[name, file, n] = value; if (end != "") ends[name, file, n] = end }
  function median(table, name, f,   n, i, j, t, a) {
    n = count[name, f]; if (!n) return -1
    for (i = 1; i <= n; i++) a[i] = table[name, f, i] + 0
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  END {
    printf "%-36s", "phase (ends at; +its own time), ms"; for (f = 1; f <= file; f++) printf "  %18s", "[" f - 1 "]"; printf "\n"
    for (k = 1; k <= names; k++) {
      name = order[k]; printf "%-36s", name
      for (f = 1; f <= file; f++) {
        if (count[name, f] == 0) { printf "  %18s", "-"; continue }
        if ((name, f, 1) in ends) printf "  %9.1f (+%6.1f)", median(ends, name, f), median(values, name, f)
        else printf "  %18.1f", median(values, name, f)
      }
      printf "\n"
    }
  }' $(for i in "${!exes[@]}"; do echo "$work/start-$i.log"; done)

#!/usr/bin/env bash
# The panel's figures under Wine (not a test: it prints figures and asserts no speed):
#   1. commit latency: a click on grid key l6 to its character in notepad, by the clipboard (with the
#      time until the user's copy is back) and by direct typing (直), against one synthesized letter and
#      against the same clipboard + Ctrl+V sent by another program;
#   2. process start to a panel shown, painted and answering, and to one with all its windows (the full data,
#      median of 10), from inside Wine and as a whole
#      `wine` command (farm-bench);
#   3. the peak working set of the panel after start;
#   4. idle: the panel's CPU time and context switches over 30 s left alone, beside an idle notepad.
# Starts its own Xvfb (first free display from :97 up), its own Wine prefix under the Chinese locale
# (code page 936; kept in build/winbench/prefix, made once) and ends only the processes it started.
# Usage: bench/wine/run.sh [RUNS_LATENCY [RUNS_START]]   (defaults 100 and 10); output in build/winbench/.
# With ZIZIZ_WINBENCH_BEFORE=EXE the start is measured for that exe too, in the same run (before/after);
# ZIZIZ_WINBENCH_BEFORE_CONTROLS gives its number of windows when it differs. ZIZIZ_WINBENCH_ONLY=idle
# measures the idle figure alone (the panel started beside notepad, then 4.; ZIZIZ_WINBENCH_IDLE_S seconds).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
source "$root/scripts/wine-session.sh"
wine_fixed_layout "$root/bench/wine/run.sh" "$@"
latency_runs=${1:-100}
start_runs=${2:-10}

scripts/setup-wine.sh >/dev/null
command -v farm-bench >/dev/null || { echo "winbench: farm-bench is not on PATH" >&2; exit 2; }
exe=$(scripts/build-windows.sh | tail -1)
probe_exe="$root/build/win64/src/win32/probe/ziziz-probe.exe"
out="$root/build/winbench"
mkdir -p "$out"
bench_exe=$(bench/wine/build.sh "$out")

work=$(mktemp -d /tmp/ziziz-winbench.XXXXXX)
mkdir -p "$work/run"
wine_environment "${ZIZIZ_WINBENCH_PREFIX:-$out/prefix}"
export ZIZIZ_BOXES=log

pids=()  # entries (scripts/wine-session.sh)
xvfb_pid=""
cleanup() {
  local status=$?
  end_processes "${pids[@]}"
  wineserver -k 2>/dev/null || true  # this script's own prefix only
  end_processes "$xvfb_pid"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

start_display 97 "$work/xvfb.log"

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "winbench: making the Wine prefix $WINEPREFIX (once)"
  make_prefix
  wineserver -w
fi
wineserver -p  # one wineserver for the whole run, as on a desktop where Wine is already up

# The full shipped data beside the exe and the measuring program.
cp -r "$root/data"/. "$work/run"/
cp "$exe" "$work/run/ziziz.exe"
cp "$bench_exe" "$work/run/ziziz-winbench.exe"
cp "$probe_exe" "$work/ziziz-probe.exe"
cd "$work/run"
bench() { wine ziziz-winbench.exe "$@" | tr -d '\r'; }
probe() { wine "$work/ziziz-probe.exe" "$@" | tr -d '\r'; }
vm() { grep -E '^(VmHWM|VmRSS)' "/proc/$1/status" | tr -s ' \t' ' ' | tr '\n' ' '; }

echo "winbench: $(date -u +%Y-%m-%dT%H:%MZ), $(nproc) processors, $(lscpu | sed -n 's/^Model name: *//p'), $(wine --version), load $(cut -d' ' -f1-3 /proc/loadavg)"
wine ziziz-winbench.exe noop  # a first Wine program: loads the prefix's shared state

# Notepad, beside the panel, then the panel.
(exec wine notepad >"$work/notepad.log" 2>&1) &
pids+=("$(process_entry $!)")
notepad_pid=$(pid_of_window notepad.exe); pids+=("$(process_entry "$notepad_pid")")
probe place Notepad 0 0 400 300
xdotool mousemove 100 100
(ZIZIZ_RUN_FIGURES="$work/figures.txt" ZIZIZ_CLIPBOARD_IMMEDIATE="${ZIZIZ_CLIPBOARD_IMMEDIATE:-}" exec wine ziziz.exe >"$work/panel.log" 2>&1) &
panel_shell=$!
panel_shell_entry=$(process_entry "$panel_shell")
pids+=("$panel_shell_entry")
probe wait 60
panel_pid=$(pid_of_window ziziz.exe); panel_entry=$(process_entry "$panel_pid"); pids+=("$panel_entry")
controls=$(bench controls)
sleep 2
echo "winbench: the panel has $controls windows; after start:"
echo "  $(bench memory)"
echo "  wine process $panel_pid: $(vm "$panel_pid")"

# Idle: the panel and notepad side by side, left alone (the pointer away from both) for 30 s: the CPU
# time of each Wine process (all its threads) and its context switches per second.
cpu_and_switches() {  # pid: the CPU time of all its threads in ns (schedstat: finer than the clock
  local ns switches   # ticks of /proc/PID/stat), and their context switches
  ns=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}')
  switches=$(cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}')
  echo "$ns $switches"
}
idle_seconds=${ZIZIZ_WINBENCH_IDLE_S:-30}
xdotool mousemove 1200 1000
sleep 2
read -r pt0 ps0 < <(cpu_and_switches "$panel_pid")
read -r nt0 ns0 < <(cpu_and_switches "$notepad_pid")
sleep "$idle_seconds"
read -r pt1 ps1 < <(cpu_and_switches "$panel_pid")
read -r nt1 ns1 < <(cpu_and_switches "$notepad_pid")
awk -v s="$idle_seconds" -v pt=$((pt1 - pt0)) -v ps=$((ps1 - ps0)) -v nt=$((nt1 - nt0)) -v ns=$((ns1 - ns0)) 'BEGIN {
  pc = 100 * pt / 1e9 / s; nc = 100 * nt / 1e9 / s; pw = ps / s; nw = ns / s
  printf "winbench: idle %d s: panel %.3f%% of a core, %.1f context switches/s; notepad %.3f%%, %.1f/s", s, pc, pw, nc, nw
  if (nc > 0) printf "; ratio CPU %.1f", pc / nc
  if (nw > 0) printf ", switches %.1f", pw / nw
  printf "\n"
}' | tee "$out/idle.txt"
[[ "${ZIZIZ_WINBENCH_ONLY:-}" == idle ]] && exit 0

read -r kx ky < <(probe where l6)
key_char=$(sed -n 6p user5.txt | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)
key_hex=$(printf %s "$key_char" | iconv -f UTF-8 -t UTF-16BE | xxd -p)
echo "winbench: commit latency, grid key l6 (\"$key_char\", U+$key_hex) at $kx,$ky, $latency_runs commits"
bench latency "$kx" "$ky" "$latency_runs" "$key_hex" 100 "${ZIZIZ_WINBENCH_POLL_MS:-1}" | tee "$out/latency.txt"
# The same with direct typing on (the key 直), then off again.
read -r dx dy < <(probe where Panel66)
xdotool mousemove "$dx" "$dy" click 1
sleep 0.5
echo "winbench: the same with direct typing (直)"
bench latency "$kx" "$ky" "$latency_runs" "$key_hex" 100 "${ZIZIZ_WINBENCH_POLL_MS:-1}" direct | tee -a "$out/latency.txt"
xdotool mousemove "$dx" "$dy" click 1
sleep 0.5
echo "  after the commits: $(bench memory); wine process: $(vm "$panel_pid")"

# A burst: 300 clicks on the key as fast as xdotool sends them, then the panel's own figures of the
# whole run (written as it closes): the longest time inside the hook procedure, the longest message of
# each kind on the panel's thread (a click's handling; the timer that runs the output queue).
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --class notepad.exe | head -1)")"
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
sleep 0.5
probe set-text Notepad "" >/dev/null || true
xdotool mousemove "$kx" "$ky"
burst_started=$(date +%s.%N)
xdotool click --repeat 300 --delay 1 1
burst_sent=$(awk -v a="$burst_started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
sleep 3
echo "winbench: a burst of 300 clicks on l6 (xdotool, 1 ms apart, sent in $burst_sent s)"
echo "  notepad then holds $(bench edit-length 2>/dev/null || echo '?') characters"

# The start: the panel above is ended first (only one panel at a time), by its close, which writes its figures.
probe close TmipForm1 >/dev/null || true
for _ in $(seq 1200); do process_running "$panel_shell_entry" || break; sleep 0.1; done
end_processes "$panel_entry" "$panel_shell_entry"
echo "winbench: the panel's figures of the run (latency commits and the burst):"
sed 's/^/  /' "$work/figures.txt" 2>/dev/null | tee "$out/figures.txt" || echo "  (none written)"
for _ in $(seq 100); do xdotool search --onlyvisible --class ziziz.exe >/dev/null 2>&1 || break; sleep 0.1; done
sleep 1
echo "winbench: process start to a panel shown, painted and answering, $start_runs runs, from CreateProcess inside Wine"
bench start ziziz.exe "$start_runs" 0 | tee "$out/start.txt"
echo "winbench: process start to a panel with all its $controls windows (those out of sight are made after the first paint)"
bench start ziziz.exe "$start_runs" "$controls" | tee -a "$out/start.txt"
if [[ -n "${ZIZIZ_WINBENCH_BEFORE:-}" ]]; then
  cp "$ZIZIZ_WINBENCH_BEFORE" ziziz-before.exe
  before_controls=${ZIZIZ_WINBENCH_BEFORE_CONTROLS:-$controls}
  echo "winbench: the same for the exe before the change ($ZIZIZ_WINBENCH_BEFORE), all $before_controls windows"
  bench start ziziz-before.exe "$start_runs" "$before_controls" | tee -a "$out/start.txt"
fi
echo "winbench: the same for a program that does nothing (CreateProcess to its exit)"
bench spawn "$start_runs" | tee -a "$out/start.txt"

echo "winbench: whole commands (farm-bench, $start_runs runs each): a Wine program that starts the panel and waits for it, and the same program doing nothing"
farm-bench -n "$start_runs" --timeout 600 --vs 'wine ziziz-winbench.exe noop' \
  -- wine ziziz-winbench.exe start ziziz.exe 1 "$controls" 0 | tee "$out/farm-bench.txt"
echo "winbench: done, load $(cut -d" " -f1-3 /proc/loadavg)"

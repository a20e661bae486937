#!/usr/bin/env bash
# The figures of the way through the code and of the idle panel, in one table with their targets:
#   - files and folders on the way of one left click on grid key l6 (and, beside it, of the pick of
#     the phrase grid's first row after that click), counted mechanically: the core
#     and the in-memory desktop built with -finstrument-functions (build/figures), the source file of
#     every function that ran (tools/figures/click_path.cpp; the standard library and that program
#     itself left out), in two figures: (1) from the click's event until the paste's keys are up
#     again, the text in the target (the figure the target compares), and (2) after that until the
#     output queue is empty (those told what went out, the user's copy given back). A function that
#     only the in-memory desktop called (its own helpers, such as the clipboard's retry that both
#     desktops share from platform/) counts with the desktop, not with the core;
#   - queued steps and activations of that click (build/core/bench/ziziz_delivery_steps);
#   - state fields touched from more than one folder (tools/inside-figures.sh);
#   - the idle panel beside an idle notepad under Wine, 30 s (bench/wine/run.sh, its idle part only).
#
#   tools/issue-figures.sh [--no-wine] [--files]
#
# --no-wine takes the idle figure of the last bench run (build/winbench/idle.txt) instead of
# measuring it (a minute or two); --files lists the files on the way with the functions that ran in
# each.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
wine=1
list=0
for arg in "$@"; do
  case "$arg" in
    --no-wine) wine=0 ;;
    --files) list=1 ;;
    *) echo "usage: tools/issue-figures.sh [--no-wine] [--files]" >&2; exit 2 ;;
  esac
done

# ---- The way of one grid click
figures=build/figures
if [[ ! -f "$figures/CMakeCache.txt" ]]; then
  cmake -S . -B "$figures" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZIZIZ_TESTS=OFF -DZIZIZ_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-finstrument-functions -finstrument-functions-exclude-file-list=/usr/" >/dev/null
fi
quiet() {  # runs a build quietly; its output is shown when it fails
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; return 1; }
  rm -f "$log"
}
quiet cmake --build "$figures" --target ziziz-click-path
tracer="$figures/tools/figures/ziziz-click-path"
way=$(mktemp)
trap 'rm -f "$way" "$way".*' EXIT
trace() {  # trace NAME [TRACER_ARGS]: the counts of one way, its listing in "$way.NAME.list"
  local name=$1; shift
  # "PART ADDRESS CALLER" lines: the part (1: until the paste's keys are up, 2: after that) beside the
  # function's name and place and its caller's.
  "$tracer" "$@" >"$way.$name.raw"
  paste <(cut -d' ' -f1 "$way.$name.raw") <(cut -d' ' -f2 "$way.$name.raw" | addr2line -e "$tracer" -f -C | paste - -) \
    <(cut -d' ' -f3 "$way.$name.raw" | addr2line -e "$tracer" -f -C | paste - -) >"$way.$name"
  python3 tools/figures/way_files.py "$way.$name" "$root/src/" "$list"
}
read -r core_files core_folders desktop_files desktop_helpers core_cpp after_files after_new after_folders listing < <(trace click)
read -r pick_files pick_folders _ _ pick_cpp pick_after pick_after_new _ pick_listing < <(trace pick --pick)

# ---- Queued steps and activations of the same click
if [[ ! -f build/core/CMakeCache.txt ]]; then
  cmake -S . -B build/core -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
quiet cmake --build build/core --target ziziz_delivery_steps
steps_line=$(build/core/bench/ziziz_delivery_steps | grep '^a left click on grid key l6') ||
  { echo "issue-figures: ziziz_delivery_steps printed no line for the click on l6" >&2; exit 1; }
steps=$(sed -E 's/.* steps +([0-9]+).*/\1/' <<<"$steps_line")
activations=$(sed -E 's/.* activations +([0-9]+).*/\1/' <<<"$steps_line")

# ---- Shared state
shared=$(tools/inside-figures.sh | sed -nE 's/^state fields touched from more than one folder +([0-9]+).*/\1/p')
[[ -n "$shared" ]] || { echo "issue-figures: tools/inside-figures.sh printed no shared-state figure" >&2; exit 1; }

# ---- Idle
if [[ $wine == 1 ]]; then
  quiet env ZIZIZ_WINBENCH_ONLY=idle bench/wine/run.sh
fi
idle=$(cat build/winbench/idle.txt 2>/dev/null || true)
idle_when="measured now"
[[ $wine == 1 ]] || idle_when="from build/winbench/idle.txt of $(date -u -r build/winbench/idle.txt +%Y-%m-%dT%H:%MZ 2>/dev/null || echo never)"
read -r panel_cpu panel_cs notepad_cpu notepad_cs < <(sed -nE \
  's/.*panel ([0-9.]+)% of a core, ([0-9.]+) context switches\/s; notepad ([0-9.]+)%, ([0-9.]+)\/s.*/\1 \2 \3 \4/p' <<<"$idle") || true  # no idle figure yet: the table says so

row() { printf '| %-62s | %-22s | %-26s |\n' "$1" "$2" "$3"; }
echo "Issue figures, $(date -u +%Y-%m-%dT%H:%MZ), $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- src || echo ' (src/ changed since)')"
echo
row "figure" "now" "target"
row "---" "---" "---"
row "files of the core on the way of a grid click to the paste (1)" "$core_files" "<= 12"
row "  of them .cpp files" "$core_cpp" ""
row "  their folders" "$core_folders" ""
row "  files of the in-memory desktop on that way (not counted)" "$desktop_files" ""
row "    of them the core's, run only by the desktop" "$desktop_helpers" ""
row "files of the core that run after the paste, same click (2)" "$after_files" "(not compared)"
row "  of them not on the way to the paste" "$after_new" ""
row "  folders reached only after the paste" "$after_folders" ""
row "files of the core of the whole click, (1) and (2)" "$((core_files + after_new))" ""
row "files of the core on the way of a phrase-grid pick to the paste" "$pick_files" "(not compared)"
row "  of them .cpp files; their folders" "$pick_cpp; $pick_folders" ""
row "  after the paste; of them not on the way to it" "$pick_after; $pick_after_new" ""
row "queued steps for one grid click" "$steps" "<= 5"
row "activations for one grid click" "$activations" "1"
row "state fields touched from another folder" "$shared" "<= 10, each listed and why"
if [[ -n "${panel_cpu:-}" ]]; then
  row "idle CPU under Wine, 30 s, panel vs notepad in the same run" "${panel_cpu}% vs ${notepad_cpu}%" "<= 3x notepad's ($(awk -v n="$notepad_cpu" 'BEGIN {printf "%.3f%%", 3 * n}'))"
  row "idle context switches per second, same run" "$panel_cs vs $notepad_cs" "<= 3x notepad's ($(awk -v n="$notepad_cs" 'BEGIN {printf "%.1f", 3 * n}'))"
else
  row "idle figures under Wine" "not measured" "<= 3x notepad's"
fi
echo
echo "Idle: $idle_when (the CPU time of all the threads of each Wine process, from their schedstat)."
echo "(1) every function that ran from the click's event until the Ctrl of the paste's Ctrl+V was let go"
echo "    (the text is in the target then); (2) every function that ran after that until the output"
echo "    queue was empty: those told what went out (the record's followers: the 繁 tail, prediction and"
echo "    learning, the refilter, Wubi, the capture; the commit's followers run here because every step of"
echo "    this click ran at once: a step that waits would let the commit's followers run before the paste),"
echo "    the user's copy given back. Every function that ran counts in the part it ran in, in both if in both."
echo "Files that ran (functions that ran, headers with inline functions included; \"memory/ (called by it)\":"
echo "functions of the core's folders that only the in-memory desktop ran, its helpers):"
sed 's/^/  /' "$listing"
echo "The same for the pick of the phrase grid's first row (DBGrid2) after that click:"
sed 's/^/  /' "$pick_listing"
echo "State fields: tools/inside-figures.sh lists them."

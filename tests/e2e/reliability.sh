#!/usr/bin/env bash
# Reliability under Wine, beside run.sh, with a display and a prefix of its own:
#   1. the panel started and closed N times (default 50; argument 1): every exit code 0, each run
#      ended by the close (the program's exit log), nothing on standard error;
#   2. one instance: a second start brings the running panel (minimised) back to view and ends with 0;
#      the running one keeps working;
#   3. a run under a Western code page (1252) from a working folder with a Chinese name: the files are
#      found, captions read right from outside (by a reader under code page 936), the grid descends
#      and a commit types 中 into notepad.
# Ends only its own processes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
source "$root/scripts/wine-session.sh"
wine_fixed_layout "$root/tests/e2e/reliability.sh" "$@"
runs=${1:-50}
started=$(date +%s)

scripts/setup-wine.sh >/dev/null
exe=$(scripts/build-windows.sh | tail -1)
probe_exe="$root/build/win64/src/win32/probe/ziziz-probe.exe"
artefacts="${ZIZIZ_ARTIFACTS:-$root/build/e2e-artifacts}/reliability"
work=$(mktemp -d /tmp/ziziz-reliability.XXXXXX)
rm -rf "$artefacts" && mkdir -p "$artefacts"

pids=()  # entries (scripts/wine-session.sh)
xvfb_pid=""
cleanup() {
  local status=$?
  end_processes "${pids[@]}"
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  end_processes "$xvfb_pid"
  cp "$work"/*.log "$artefacts"/ 2>/dev/null || true
  rm -rf "$work"
  echo "reliability: exit status $status after $(( $(date +%s) - started )) s; logs in $artefacts"
  exit "$status"
}
trap cleanup EXIT

start_display 100 "$work/xvfb.log"
wine_environment "$work/prefix"
make_prefix
wineserver -p 2>/dev/null || true  # one wineserver for the whole run

failures=0
passes=0
step() {  # description, command...
  local what=$1; shift
  local rc=0
  "$@" || rc=$?
  if ((rc == 0)); then echo "reliability ok   $what"; passes=$((passes + 1)); else echo "reliability FAIL $what (exit status $rc)"; failures=$((failures + 1)); fi
}
probe() { wine "$work/ziziz-probe.exe" "$@" | tr -d '\r' | { iconv -f GBK -t UTF-8 -c || true; }; }
cp "$probe_exe" "$work/ziziz-probe.exe"

# --- 1. Start and close, $runs times. The forms are destroyed while the view lives, so no window
# procedure reaches a dead view at exit; a crash would show as an exit code or a line on stderr.
mkdir -p "$work/run"
cp -r "$root/data"/. "$work/run"/
cp "$exe" "$work/run/ziziz.exe"
bad=0
: >"$work/start-close.log"
for i in $(seq "$runs"); do
  # The program notes how it ended (ZIZIZ_EXIT_LOG): only "Terminate, exit code 0", the close, is good.
  # A start that finds a panel still running ends at once with 0 too, and closes nothing.
  rm -f "$work/exit.log"
  (cd "$work/run" && ZIZIZ_BOXES=log ZIZIZ_EXIT_LOG="$work/exit.log" exec wine ziziz.exe >"$work/out.txt" 2>"$work/err.txt") &
  panel=$!
  panel_entry=$(process_entry "$panel")
  probe wait 60 >/dev/null || true
  probe close TmipForm1 >/dev/null || true
  # A panel that does not end within 30 s counts as bad and is stopped, so that one hang does not
  # hold up the run.
  for _ in $(seq 300); do process_running "$panel_entry" || break; sleep 0.1; done
  hung=0
  process_running "$panel_entry" && { hung=1; end_processes "$panel_entry"; wineserver -k 2>/dev/null; } || true
  rc=0
  wait "$panel" || rc=$?
  ended=$(sed 's/^pid [0-9]*: //' "$work/exit.log" 2>/dev/null | tr -d '\r' | paste -sd ';' -)
  if ((rc != 0 || hung)) || [[ -s "$work/err.txt" || "$ended" != "Terminate, exit code 0" ]]; then
    bad=$((bad + 1))
    { echo "run $i: exit code $rc$( ((hung)) && echo ", still running 30 s after the close"), ended: \"${ended:-(no exit log)}\"; stderr:"
      cat "$work/err.txt"; } >>"$work/start-close.log"
  fi
done
echo "reliability: $runs starts and closes, $bad with a non-zero exit code, output on stderr or another end than the close"
((bad == 0)) || head -40 "$work/start-close.log"
step "the panel started and closed $runs times: every exit 0 through the close, nothing on stderr" test "$bad" -eq 0
# The first close installs the program (C:\墨鼠台 does not exist yet) and says "安装完毕!"; nothing else.
no_other_box() {  # box log: holds no message but that one
  ! { [[ -f "$1" ]] && iconv -f GBK -t UTF-8 "$1" | tr -d '\r' | grep -q -v -x -F 'message: 安装完毕!'; }
}
cp "$work/run/ziziz-boxes.log" "$artefacts/boxes-start-close.log" 2>/dev/null || true
step "no error box in $runs starts and closes (the first close's \"安装完毕!\" aside)" no_other_box "$work/run/ziziz-boxes.log"

# --- 3 (with 2 inside). Code page 1252, a working folder with a Chinese name.
west=(env LANG=C.UTF-8 LC_ALL=C.UTF-8)
folder="$work/墨鼠台 数据"
mkdir -p "$folder"
cp -r "$root/data"/. "$folder"/
cp "$exe" "$folder/ziziz.exe"

("${west[@]}" wine notepad >"$work/notepad.log" 2>&1) &
pids+=("$(process_entry $!)" "$(process_of_window notepad.exe)")
probe place Notepad 0 0 400 300
xdotool mousemove 100 100
(cd "$folder" && ZIZIZ_BOXES=log exec "${west[@]}" wine ziziz.exe >"$work/panel-1252.log" 2>&1) &
panel_shell=$!
pids+=("$(process_entry "$panel_shell")")
step "code page 1252: the panel starts from a folder with a Chinese name" probe wait 60
step "code page 1252: the start found every data file (no error box)" test ! -s "$folder/ziziz-boxes.log"
step "code page 1252: the panel's caption reads \"墨鼠台2002.07.01\" from outside" \
  probe expect-caption TmipForm1 "墨鼠台2002.07.01"
step "code page 1252: a control's caption reads right from outside" probe expect-text Panel15 "五笔"
read -r _ _ fw fh < <(probe where frame)
probe place TmipForm1 423 327 "$fw" "$fh"
click_on() {  # button control [dx]
  local x y
  read -r x y < <(probe where "$2")
  xdotool mousemove $((x + ${3:-0})) "$y" click "$1"
}
notepad_win=$(xdotool search --onlyvisible --class notepad.exe | head -1)
eval "$(xdotool getwindowgeometry --shell "$notepad_win")"
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
step "code page 1252: a click into notepad makes it the target" probe expect-target Notepad
probe set-text Notepad ""
click_on 3 l24
click_on 3 l5
click_on 1 l1
step "code page 1252: right, right, left on l24, l5, l1 types 中 into notepad" probe expect-text Notepad "中"
step "code page 1252: no modifier key is down after the commit" probe expect-modifiers-up "Ctrl+V"

# One instance: minimise the running panel by two presses at one point in notepad, then start a second.
xdotool mousemove $((X + 150)) $((Y + 160)) click 1
probe expect-target Notepad >/dev/null || true
xdotool click 1
step "one instance: the running panel is minimised" probe expect-panel minimised
rc=0
(cd "$folder" && "${west[@]}" timeout 60 wine ziziz.exe >"$work/second.log" 2>&1) || rc=$?
step "one instance: a second start ends with exit code 0" test "$rc" -eq 0
step "one instance: it brings the running panel back to view" probe expect-panel shown
step "one instance: there is still one panel" probe expect-count TmipForm1 1
probe place TmipForm1 423 327 "$fw" "$fh"
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
probe expect-target Notepad >/dev/null || true
probe set-text Notepad ""
click_on 1 l6
key_char=$(sed -n 6p "$folder/user5.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)
step "one instance: the running panel keeps working (l6 types \"$key_char\")" probe expect-text Notepad "$key_char"

probe close TmipForm1 >/dev/null || true
rc=0
wait "$panel_shell" || rc=$?
step "code page 1252: the panel closes with exit code 0" test "$rc" -eq 0

echo "reliability: $passes passed, $failures failed"
[[ $failures -eq 0 ]]

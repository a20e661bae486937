#!/usr/bin/env bash
# End to end under Wine: builds both Windows exes, starts Xvfb, a private Wine prefix (code page 936),
# the panel and Wine's notepad, checks the running panel from outside with the probe, clicks into it
# with xdotool, and saves a screenshot (artefact and docs/panel.png). Ends only its own processes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
started=$(date +%s)

scripts/setup-wine.sh >/dev/null
exe=$(scripts/build-windows.sh | tail -1)
probe="$root/build/win64/src/platform/win32/probe/ziziz-probe.exe"
reference="$root/tests/data/layout-reference.tsv"
[[ -f "$reference" ]] || reference="$root/tests/e2e/layout-reference.tsv"

artefacts="${ZIZIZ_ARTIFACTS:-$root/build/e2e-artifacts}"
work=$(mktemp -d /tmp/ziziz-e2e.XXXXXX)
rm -rf "$artefacts" && mkdir -p "$artefacts" "$work/run"

pids=()
xvfb_pid=""
# The 32-bit exe is only built (it needs wine32 to run); it builds while Wine works.
# In a process group of its own, so that an early exit can stop the compilers with it.
setsid scripts/build-windows.sh --32 >"$work/build-win32.log" 2>&1 &
build32_pid=$!
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  kill -- -"$build32_pid" 2>/dev/null || true
  # Only this run's own prefix: its wineserver and the processes it still serves.
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  cp "$work"/run/ziziz-*.log "$work"/*.log "$artefacts"/ 2>/dev/null || true
  rm -rf "$work"
  echo "e2e: exit status $status after $(( $(date +%s) - started )) s; artefacts in $artefacts"
  exit "$status"
}
trap cleanup EXIT

# A display of our own.
display=""
for n in $(seq 90 140); do
  if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdotool mousemove 1270 1010  # the pointer starts away from the panel: no hover colour, no tooltip

# A private prefix under the Chinese locale: GetACP() is 936 there.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 || true
wineserver -w
# No window manager here: let Wine draw and place the windows itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

data="$root/data"
[[ -f "$data/user5.txt" ]] || data="$root/tests/e2e/fixture-data"
cp -r "$data"/. "$work/run"/
cp "$exe" "$work/run/ziziz.exe"
cp "$probe" "$work/ziziz-probe.exe"
cp "$root/build/win64/src/platform/win32/e2e/ziziz-services-test.exe" "$work/"

failures=0
step() {  # description, command...
  local what=$1; shift
  local rc=0
  "$@" || rc=$?
  if ((rc == 0)); then echo "e2e ok   $what"; else echo "e2e FAIL $what (exit status $rc)"; failures=$((failures + 1)); fi
}
probe() { wine "$work/ziziz-probe.exe" "$@" | tr -d '\r'; }
pid_of_window() {  # X class -> pid of its first visible window
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1 || true)
    [[ -n "$w" ]] && { xdotool getwindowpid "$w" 2>/dev/null || true; return; }
    sleep 0.1
  done
}

# The platform services on the real API, under code page 936 and under 1252 (the clipboard's UTF-16
# text must not depend on the system code page).
mkdir -p "$work/services"
step "platform services under code page 936" \
  bash -c "cd '$work/services' && wine '$work/ziziz-services-test.exe' >'$work/services-936.log' 2>&1"
step "platform services under code page 1252" \
  bash -c "cd '$work/services' && LANG=C.UTF-8 LC_ALL=C.UTF-8 wine '$work/ziziz-services-test.exe' >'$work/services-1252.log' 2>&1"
grep -a FAIL "$work"/services-*.log || true

# Notepad first: the target of the clicks below.
(exec wine notepad >"$work/notepad.log" 2>&1) &
pids+=($!)
notepad_pid=$(pid_of_window notepad.exe); [[ -n "$notepad_pid" ]] && pids+=("$notepad_pid")
step "notepad starts" test -n "$notepad_pid"
# Beside the panel, not under it: without a window manager each Wine process stacks its own windows.
probe place Notepad 0 0 400 300
# Wine learns the pointer's place from its own windows: rest it on notepad, away from the panel, so the
# panel does not start under a stale pointer position (a hovered key turns red).
xdotool mousemove 100 100
sleep 0.5

# The panel; its message boxes go to a log instead of waiting for a click.
(cd "$work/run" && ZIZIZ_BOXES=log ZIZIZ_FONT_LOG="$work/fonts.log" exec wine ziziz.exe >"$work/panel.log" 2>&1) &
pids+=($!)
step "the panel starts" probe wait 60
panel_pid=$(pid_of_window ziziz.exe); [[ -n "$panel_pid" ]] && pids+=("$panel_pid")


step "process start, panel window, every control at its place" probe check "$reference"
step "no error box during the start" test ! -s "$work/run/ziziz-boxes.log"

# The picture of the panel as it starts (the pointer rests on notepad: no tooltip), cut from the screen.
sleep 1
read -r fx fy fw fh < <(probe where frame)
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage -strip -define png:exclude-chunks=date,time "$artefacts/panel.png"
cp "$work/screen.png" "$artefacts/screen-start.png"
mkdir -p "$root/docs" && cp "$artefacts/panel.png" "$root/docs/panel.png"
step "screenshot saved" test -s "$artefacts/panel.png"

# Hints: a key shows its hint as a tooltip; a tip label, which has none, shows no tooltip although the
# panel beneath it has one (client point 40,120 lies on tip0 only).
read -r tx ty < <(probe where-client 40 120)
xdotool mousemove "$tx" "$ty"
step "no tooltip over a tip label" probe expect-tooltip
read -r kx ky < <(probe where l6)
xdotool mousemove "$kx" "$ky"
step "a grid key shows its hint as a tooltip" probe expect-hint-of l6
xdotool mousemove 100 100

# Input from outside: a press in notepad is seen by the hook; presses on the panel leave notepad the
# foreground window, a press into the panel's text window makes the panel the foreground window.
notepad_win=$(xdotool search --onlyvisible --class notepad.exe | head -1)
eval "$(xdotool getwindowgeometry --shell "$notepad_win")"
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
step "the mouse hook signals the window pressed last" probe expect-signal
step "notepad is the foreground window" probe expect-foreground Notepad
read -r kx ky < <(probe where l6)
xdotool mousemove "$kx" "$ky" click 1
step "the hook sees the press on the grid key" probe expect-position "$kx" "$ky"
step "a press on a grid key leaves the focus with notepad" probe expect-foreground Notepad
# The key's character (bytes 2-3 of its caption, line 6 of the layout list) reaches notepad.
key_char=$(sed -n 6p "$work/run/user5.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)
step "a left click on grid key l6 types \"$key_char\" into notepad" probe expect-notepad-text "$key_char"
read -r bx by < <(probe where Panel45)
xdotool mousemove "$bx" "$by" click 1
step "a press on a mode key leaves the focus with notepad" probe expect-foreground Notepad
read -r mx my < <(probe where Memo3)
xdotool mousemove "$mx" "$my" click 1
step "a press into Memo3 gives the panel the focus" probe expect-foreground TmipForm1
# Alt+F presses the send button 发送&f, which puts the text window's text on the clipboard.
probe save-text Memo3 "$work/memo3.txt"
xdotool key alt+f
step "Alt+F presses the send button: Memo3's text goes to the clipboard" probe expect-clipboard-file "$work/memo3.txt"
import -window root "$artefacts/screen-end.png"
step "minimise and restore" probe expect-minimize-restore

echo "e2e: fonts used (designed -> used):"
iconv -f GBK -t UTF-8 "$work/fonts.log" 2>/dev/null | tr -d '\r' | sed 's/^/  /' || true

step "the 32-bit exe builds" wait "$build32_pid"
for arch in win64 win32; do
  echo "e2e: $arch exe $(stat -c %s "$root/build/$arch/src/platform/win32/ziziz.exe") bytes"
done
[[ $failures -eq 0 ]] || { echo "e2e: $failures check(s) failed"; exit 1; }
echo "e2e: all checks passed"

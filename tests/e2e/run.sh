#!/usr/bin/env bash
# End to end under Wine. In stages, each with its time: the set-up; the build of both Windows exes;
# the 64-bit release ZIP, unpacked into fresh folders; Xvfb and a private Wine prefix (code page 936);
# the platform services; the smoke checks of the unpacked 64-bit release; then the panel from the
# unpacked release beside Wine's notepad, checked from outside with the probe and clicked with
# xdotool, and the checks of each feature (tests/e2e/checks/*.sh) against it; last the smoke checks of
# the 32-bit release. Screenshots and logs go to build/e2e-artifacts (ZIZIZ_ARTIFACTS); nothing
# tracked is written. Ends only its own processes. Prints "e2e: N passed, M failed" at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
stage_prefix="e2e --"
source "$root/scripts/stages.sh"
source "$root/scripts/wine-session.sh"
wine_fixed_layout "$root/tests/e2e/run.sh" "$@"
source "$root/tests/e2e/lib.sh"

artefacts="${ZIZIZ_ARTIFACTS:-$root/build/e2e-artifacts}"
work=$(mktemp -d /tmp/ziziz-e2e.XXXXXX)
rm -rf "$artefacts" && mkdir -p "$artefacts"
reference="$root/tests/data/layout-reference.tsv"
[[ -f "$reference" ]] || reference="$root/tests/e2e/layout-reference.tsv"

pids=()
xvfb_pid=""
build32_pid="" build32_entry=""
panel_pid=""            # the panel's process, an entry (scripts/wine-session.sh)
panel_wrapper=""        # the PID of its launcher, this shell's child, for wait
panel_wrapper_entry=""  # and the launcher as an entry, for end_processes
failed_at=""  # the command outside the counted steps that stopped the run, and where
cleanup() {
  local status=$? command=$BASH_COMMAND
  if ((status)); then
    # Say which command stopped the run (inside a function only its text is known), and what ran then.
    echo "e2e: stopped: ${failed_at:-\"$command\"} failed (exit status $status)"
    [[ -n "$xvfb_pid" ]] && echo "e2e:   panel windows: $(xdotool search --class ziziz.exe 2>/dev/null | wc -l)," \
      "the probe finds the panel at: \"$(probe where frame 2>&1 || true)\""
  fi
  stage_end
  end_processes "${pids[@]}"
  [[ -n "$build32_pid" ]] && end_processes -g "$build32_entry"
  # Only this run's own prefix: its wineserver and the processes it still serves.
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  end_processes "$xvfb_pid"
  cp "$work"/run/ziziz-*.log "$work"/*.log "$artefacts"/ 2>/dev/null || true
  rm -rf "$work"
  stage_summary e2e
  echo "e2e: artefacts in ${artefacts#"$root"/}"
  for what in "${failed_steps[@]}"; do echo "e2e: failed: $what"; done
  if ((status == 0 && failures == 0)); then
    echo "e2e: $passed passed, $failures failed"
  else
    echo "e2e: $passed passed, $failures failed$( ((status)) && echo " (stopped early: exit status $status)")"
    ((status)) || status=1
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'failed_at="\"$BASH_COMMAND\" at ${BASH_SOURCE[0]##*/}:$LINENO"' ERR

stage "set-up"
scripts/setup-wine.sh | { grep -v '^setup-wine: ready$' || true; }

stage "build (64-bit exe, probe, services test)"
scripts/build-windows.sh | tail -1
# The 32-bit exe builds while Wine works, in a process group of its own so that an early exit can
# stop the compilers with it, and niced: the checks' timing comes first.
setsid nice -n 19 scripts/build-windows.sh --32 >"$work/build-win32.log" 2>&1 &
build32_pid=$!
build32_entry=$(process_entry "$build32_pid")
cp "$root/build/win64/src/win32/probe/ziziz-probe.exe" "$work/ziziz-probe.exe"
cp "$root/build/win64/src/win32/e2e/ziziz-services-test.exe" "$work/"

stage "64-bit release ZIP"
unpack() {  # zip folder: the one folder the ZIP holds, unpacked as folder
  local into
  into=$(mktemp -d "$work/unpack.XXXXXX")
  python3 -m zipfile -e "$1" "$into"
  mv "$into"/ziziz-* "$2"
  rm -rf "$into"
}
zip64=$(scripts/make-release.sh win64 | tail -1)
unpack "$zip64" "$work/win64"  # for its smoke checks
unpack "$zip64" "$work/run"    # for the full checks, which change its files
step "the 64-bit ZIP holds ziziz.exe, the data files, README.txt and licences/SOURCES.md" \
  test -f "$work/run/ziziz.exe" -a -f "$work/run/user5.txt" -a -f "$work/run/README.txt" -a -f "$work/run/licences/SOURCES.md"
for file in "_墨鼠台使用说明.html" mcopy.bat; do
  [[ -f "data/$file" ]] && step "the 64-bit ZIP holds $file" cmp -s "data/$file" "$work/run/$file"
done
version=$(head -1 VERSION)
step "the version resource of the ZIP's exe is VERSION's $version (FileVersion and ProductVersion)" \
  test "$(strings -el "$work/run/ziziz.exe" | grep -A1 -xE 'FileVersion|ProductVersion' | grep -cx "$version")" = 2

stage "display and Wine prefix"
start_display 90 "$work/xvfb.log"
wine_environment "$work/prefix"
echo "e2e: making a Wine prefix (10 to 60 s)"
make_prefix "$work/wineserver.log"

stage "platform services"
# The platform services on the real API, under code page 936 and under 1252 (the clipboard's UTF-16
# text must not depend on the system code page).
mkdir -p "$work/services"
step "platform services under code page 936" \
  bash -c "cd '$work/services' && wine '$work/ziziz-services-test.exe' >'$work/services-936.log' 2>&1"
step "platform services under code page 1252" \
  bash -c "cd '$work/services' && LANG=C.UTF-8 LC_ALL=C.UTF-8 wine '$work/ziziz-services-test.exe' >'$work/services-1252.log' 2>&1"
grep -a FAIL "$work"/services-*.log || true

stage "smoke checks, unpacked 64-bit ZIP"
# Notepad first: the target of the clicks below.
start_notepad
smoke_checks win64 "$work/win64"

stage "the panel: layout, input, output"
start_panel panel "$work/run" ZIZIZ_FONT_LOG="$work/fonts.log"
step "process start, panel window, every control at its place" probe check "$reference"
step "no error box during the start" test ! -s "$work/run/ziziz-boxes.log"
step "the task bar and Alt+Tab list the panel as \"ziziz\"" \
  probe expect-task-list ziziz
step "the panel's caption is the version" probe expect-caption TmipForm1 "墨鼠台2002.07.01"

# The picture of the panel as it starts (the pointer rests on notepad: no tooltip), cut from the screen.
sleep 1
read -r fx fy fw fh < <(locate where frame)
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage -strip -define png:exclude-chunks=date,time "$artefacts/panel.png"
cp "$work/screen.png" "$artefacts/screen-start.png"
step "screenshot saved" test -s "$artefacts/panel.png"

# Hints: a key shows its hint as a tooltip; a tip label, which has none, shows no tooltip although the
# panel beneath it has one (client point 40,120 lies on tip0 only).
read -r tx ty < <(locate where-client 40 120)
xdotool mousemove "$tx" "$ty"
step "no tooltip over a tip label" probe expect-tooltip
read -r kx ky < <(locate where l6)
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
read -r kx ky < <(locate where l6)
xdotool mousemove "$kx" "$ky" click 1
step "the hook sees the press on the grid key" probe expect-position "$kx" "$ky"
step "a press on a grid key leaves the focus with notepad" probe expect-foreground Notepad
# The key's character (bytes 2-3 of its caption, line 6 of the layout list) reaches notepad.
key_char=$(sed -n 6p "$work/run/user5.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)
step "a left click on grid key l6 types \"$key_char\" into notepad" probe expect-notepad-text "$key_char"
# The Shift latch: a press on it leaves notepad the foreground window and holds Shift down until the second
# press (8 pixels aside: the same point twice in a row would be a double click, which is no click).
click_on 1 Panel45
step "a press on a mode key leaves the focus with notepad" probe expect-foreground Notepad
step "the Shift latch Panel45 holds Shift down" probe expect-held shift
click_on 1 Panel45 8
step "its second press lets go of Shift" probe expect-modifiers-up "the second press on Panel45"
read -r mx my < <(locate where Memo3)
xdotool mousemove "$mx" "$my" click 1
step "a press into Memo3 gives the panel the focus" probe expect-foreground TmipForm1
# Alt+F presses the send button 发送&f, which pastes the text window's text (here into the text window
# itself, the target now) and gives the clipboard back: what was copied before is there again.
probe set-clipboard "发送前复制的"
sequence_before=$(probe clipboard-sequence)
xdotool key alt+f
sent_and_given_back() {  # the clipboard changed twice (the text went on, the copy came back) and holds the copy
  for _ in $(seq 50); do
    if (($(probe clipboard-sequence) >= sequence_before + 2)); then
      probe expect-clipboard "发送前复制的"
      return
    fi
    sleep 0.1
  done
  return 1
}
step "Alt+F presses the send button: its paste borrows the clipboard and gives the copy made before back" \
  sent_and_given_back

# --- Following the target. The press into Memo3 above made Memo3 the target; a press into notepad makes
# notepad's edit the target: the hook writes its handle into mipForm2's caption, the 200 ms poll takes it
# up and shows it on Edit8. The probe times it from the moment the hook saw the press.
rm -f "$work/probe-ready"
probe expect-target Notepad "$work/probe-ready" >"$work/target.log" &
watcher=$!
wait_for_file "$work/probe-ready" || true
xdotool mousemove $((X + 150)) $((Y + 140)) click 1
step "a click into notepad makes its edit the target (Edit8 and mipForm2 name it)" wait "$watcher"
cat "$work/target.log"
# Combined with the output: no harness shortcut between the click into notepad and the text in it.
probe set-text Notepad ""
click_on 1 l6
step "a click on grid key l6 then types \"$key_char\" into notepad" probe expect-text Notepad "$key_char"
step "a click on a grid key leaves the target as it was" probe expect-target-stays Notepad 500
step "no modifier key is down after the commit" probe expect-modifiers-up "a commit"
# The target is a child window (notepad's edit): a key click brings its top-level window forward first.
probe set-text Notepad ""
probe set-foreground desktop
click_on 1 l6
step "with another window in the foreground, a click on l6 brings notepad forward and types into it" \
  probe expect-text Notepad "$key_char"

# --- The grid with the shipped data, and what reaches notepad. v (l24) opens newv.dat, whose fifth line
# "中ong" lands on l5; a right click on it opens bbzhong.txt, whose first line "中" lands on l1.
probe set-text Notepad ""
click_on 3 l24
click_on 3 l5
click_on 1 l1
step "right, right, left on l24, l5, l1 commits the level-2 character 中 into notepad" probe expect-text Notepad "中"
step "no modifier key is down after the paste (Ctrl+V)" probe expect-modifiers-up "Ctrl+V"
click_on 1 Panel61
step "a left click on the silver bar Panel61 sends Enter" probe expect-text Notepad $'中\r\n'
step "no modifier key is down after Enter" probe expect-modifiers-up "Enter"
click_on 3 Panel61
step "its right button sends Backspace" probe expect-text Notepad "中"
step "no modifier key is down after Backspace" probe expect-modifiers-up "Backspace"
# Editing block. Setting the text empties notepad's undo buffer: the undo below undoes the paste alone.
probe set-text Notepad "中"
click_on 3 Label24
step "\"←\" (Label24) with the right button selects one character (Shift+Left)" probe expect-selection 1
step "no modifier key is down after Shift+Left" probe expect-modifiers-up "Shift+Left"
click_on 1 Label11
step "\"复制\" copies the selection (Ctrl+C)" probe expect-clipboard "中"
step "no modifier key is down after Ctrl+C" probe expect-modifiers-up "Ctrl+C"
click_on 1 Label10
step "\"→\" (Label10) moves the caret past the selection" probe expect-selection 0
click_on 1 Label12
step "\"粘贴\" pastes it: the selection is duplicated" probe expect-text Notepad "中中"
step "no modifier key is down after the paste" probe expect-modifiers-up "粘贴"
click_on 1 Label26
step "\"撤消\" undoes the paste (Ctrl+Z)" probe expect-text Notepad "中"
step "no modifier key is down after Ctrl+Z" probe expect-modifiers-up "Ctrl+Z"
click_on 1 Panel44
step "the Ctrl latch Panel44 holds Ctrl down" probe expect-held ctrl
click_on 1 Panel44 8
step "its second press lets go of Ctrl" probe expect-modifiers-up "the second press on Panel44"
# A level file that is missing: newq.dat leaves its second line empty, so the key under q's w shows no final
# and a right click on it asks for bbq.txt, which the data does not hold. △▲ (Label5) goes back to the top.
click_on 3 l1
click_on 3 l2
step "a missing level file shows \"bbq.txt不存在\" on the trace line Edit3" probe expect-text Edit3 "bbq.txt不存在"
click_on 1 Label5

# --- Typing into the panel's text window walks the grid: v, t, q as above. With Memo3 the target (the click
# into it announces it), the third key enters 中 into Memo3 itself; the letters are swallowed.
probe set-text Memo3 ""
click_on 1 Memo3
step "a click into Memo3 makes it the target" probe expect-target Memo3
xdotool type --delay 60 vtq
step "typing v, t, q into Memo3 enters 中 into Memo3's own text" probe expect-text Memo3 "中"
step "and nothing into notepad" probe expect-text Notepad "中"
step "no modifier key is down after typing" probe expect-modifiers-up "typing into Memo3"

# --- Two presses at the same point in notepad's edit (it owns the caret) minimise the panel; two at another
# point bring it back, in follow mode ("float", the start's mode) next to the press: (200, 130) -> (200, 150).
xdotool mousemove $((X + 150)) $((Y + 160)) click 1
step "a click into notepad makes it the target again" probe expect-target Notepad
xdotool click 1
step "a second press at the same point minimises the panel" probe expect-panel minimised
step "notepad keeps the focus" probe expect-foreground Notepad
xdotool mousemove $((X + 200)) $((Y + 130)) click 1
probe expect-position $((X + 200)) $((Y + 130)) >/dev/null
step "one press at another point does not bring it back" probe expect-panel minimised
xdotool click 1
step "a second press there brings it back next to the press" probe expect-panel shown $((X + 200)) $((Y + 150))
step "notepad has the focus again" probe expect-foreground Notepad
# Back beside notepad: over it, notepad would cover the panel once it is raised (no window manager).
probe place TmipForm1 423 327 "$fw" "$fh"
step "the panel is back at its place" probe expect-panel shown 423 327
# The placement switch.
click_on 1 Panel14
step "Panel14 switches to fixed placement: mipForm4 \"!\"" probe expect-caption TmipForm4 "!"
step "and shows \"固定\"" probe expect-text Panel14 "固定"
click_on 1 Panel14 8
step "a second click switches back: mipForm4 \"float\"" probe expect-caption TmipForm4 "float"
step "and shows \"跟随\"" probe expect-text Panel14 "跟随"

# --- The checks of each feature, one file each, run in name order against the same panel and notepad.
# Each starts from, and leaves, the state above: pinyin mode at the top level, notepad's edit the target,
# the panel beside notepad at (423, 327).
stage "checks by feature"
# ZIZIZ_E2E_CHECKS="21-*" runs only the files it names (while working on one feature).
for check in "$root"/tests/e2e/checks/${ZIZIZ_E2E_CHECKS:-*}.sh; do
  # A name that matches no file must not pass as a run of no checks.
  [[ -e "$check" ]] || { step "ZIZIZ_E2E_CHECKS=\"$ZIZIZ_E2E_CHECKS\" names a check file" false; continue; }
  echo "e2e: --- $(basename "$check")"
  # shellcheck source=/dev/null
  source "$check"
done

import -window root "$artefacts/screen-end.png"
step "minimise and restore" probe expect-minimize-restore
step "after a minimise and restore the task list still shows \"ziziz\" alone" probe expect-task-list ziziz

echo "e2e: fonts used (designed -> used):"
iconv -f GBK -t UTF-8 "$work/fonts.log" 2>/dev/null | tr -d '\r' | sed 's/^/  /' || true
stop_panel

stage "32-bit program: ZIP, smoke checks"
step "the 32-bit exe builds" wait "$build32_pid"
build32_pid=""
zip32=$(scripts/make-release.sh win32 | tail -1)
unpack "$zip32" "$work/win32"
step "the 32-bit ZIP holds ziziz.exe and the data files" test -f "$work/win32/ziziz.exe" -a -f "$work/win32/user5.txt"
if [[ -x /usr/lib/wine/wine ]] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  smoke_checks win32 "$work/win32"
else
  echo "e2e skip the 32-bit program's smoke checks: no 32-bit Wine here (scripts/setup-wine.sh installs it"
  echo "e2e skip   only where the kernel runs 32-bit programs)"
fi
stage_end
for arch in win64 win32; do
  echo "e2e: $arch exe $(stat -c %s "$root/build/$arch/src/win32/ziziz.exe") bytes"
done

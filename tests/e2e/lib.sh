# Sourced by tests/e2e/run.sh (and usable by any script that drives the panel under Wine): the
# steps with their count, the probe, clicks on the panel's controls, and the panel started from a
# folder, checked and stopped again. Needs: $root, $work (a scratch folder), $reference (the layout),
# a display and a Wine prefix (scripts/wine-session.sh), and the probe at $work/ziziz-probe.exe.

passed=0
failures=0
failed_steps=()  # their descriptions, repeated at the end of the run
step() {  # description, command...: one checked step; counted, and its failure does not stop the run
  local what=$1; shift
  local rc=0
  "$@" || rc=$?
  if ((rc == 0)); then
    echo "e2e ok   $what"; passed=$((passed + 1))
  else
    echo "e2e FAIL $what (exit status $rc)"; failures=$((failures + 1))
    failed_steps+=("$what (exit status $rc)")
  fi
}

# The probe prints GBK (code page 936); the log shows it as UTF-8.
probe() { wine "$work/ziziz-probe.exe" "$@" | tr -d '\r' | { iconv -f GBK -t UTF-8 -c || true; }; }

# locate where|where-client ARGS...: the probe's answer, a screen point (or the frame), asked for
# again when the probe gives none; what it gave instead goes to the log.
locate() {
  local answer rc try
  for try in 1 2 3; do
    rc=0
    answer=$(probe "$@") || rc=$?
    if ((rc == 0)) && [[ "$answer" =~ ^-?[0-9]+\ -?[0-9]+ ]]; then
      echo "$answer"
      return 0
    fi
    echo "e2e: probe $* answered \"$answer\" (exit status $rc), try $try of 3" >&2
    sleep 0.3
  done
  return 1
}

# keyboard_focus CONTROL: the keyboard focus into a control of the panel without a press (probe
# focus), and then the X server's input focus on one of the panel's windows too. The probe moves
# Wine's foreground at once, while the X focus, where xdotool's keys go, follows later; a key chord
# typed in between is split between two Wine processes, each passing its part on in its own time,
# so that a release can overtake its press and leave the key down in Wine (an Alt held so turns
# every later Ctrl+V into Ctrl+Alt+V, which pastes nothing). Waits 5 s at most.
keyboard_focus() {
  probe focus "$1" || return
  local pid window _
  pid=$(pid_of_window ziziz.exe)
  for _ in $(seq 50); do
    window=$(xdotool getwindowfocus 2>/dev/null || true)
    [[ -n "$window" && "$(xdotool getwindowpid "$window" 2>/dev/null || true)" == "$pid" ]] && return 0
    sleep 0.1
  done
  echo "FAIL the X input focus is not on the panel ($pid) but on window $window" \
    "(pid $(xdotool getwindowpid "$window" 2>/dev/null || echo '?'))"
  return 1
}

click_on() {  # button control [dx]: a click on a control of the panel (labels too, by their place in the client area)
  local x y
  read -r x y < <(locate where "$2")
  xdotool mousemove $((x + ${3:-0})) "$y" click "$1"
}

snap() {  # name [x y w h]: the panel's frame (or where it was asked before) as it shows now, into
  # $artefacts/NAME.png: the help page's pictures
  local fx fy fw fh
  if (($# == 5)); then
    fx=$2 fy=$3 fw=$4 fh=$5
  else
    read -r fx fy fw fh < <(locate where frame) || return 0
  fi
  import -window root "$work/snap.png" 2>/dev/null &&
    convert "$work/snap.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage -strip -define png:exclude-chunks=date,time \
      "$artefacts/$1.png" 2>/dev/null || true
}

# box_button TRIES: the screen point of the first button of a box the panel shows, asked for every
# 0.2 s up to TRIES times; fails when no box comes.
box_button() {
  local x y
  for _ in $(seq "$1"); do
    if read -r x y < <(probe where-box-button); then
      echo "$x $y"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

box_gone() {  # the panel's box is gone within 5 s
  for _ in $(seq 25); do
    probe where-box-button >/dev/null || return 0
    sleep 0.2
  done
  return 1
}

wait_for_file() {
  for _ in $(seq 100); do [[ -e "$1" ]] && return 0; sleep 0.05; done
  return 1
}

# Wine's notepad at the top left, 400 x 300: the target of the clicks. Sets notepad_pid, and X, Y,
# WIDTH, HEIGHT to its frame. Its processes join pids (entries, scripts/wine-session.sh), which the
# caller ends with end_processes.
start_notepad() {
  (exec wine notepad >"$work/notepad.log" 2>&1) &
  pids+=("$(process_entry $!)")
  notepad_pid=$(process_of_window notepad.exe)
  pids+=("$notepad_pid")
  step "notepad starts" test -n "$notepad_pid"
  # Beside the panel, not under it: without a window manager each Wine process stacks its own windows.
  probe place Notepad 0 0 400 300
  # Wine learns the pointer's place from its own windows: rest it on notepad, away from the panel, so
  # the panel does not start under a stale pointer position (a hovered key turns red).
  xdotool mousemove 100 100
  sleep 0.5
  local notepad_win
  notepad_win=$(xdotool search --onlyvisible --class notepad.exe | head -1)
  eval "$(xdotool getwindowgeometry --shell "$notepad_win")"
}

# panel_folder NAME: a fresh folder $work/NAME holding the data files and the panel's exe, for a
# panel of its own; prints its path.
panel_folder() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp -r "$root/data"/. "$dir"/
  cp "$work/run/ziziz.exe" "$dir/"
  echo "$dir"
}

# launch_panel LABEL FOLDER [VAR=value...]: starts the panel of FOLDER (log panel-LABEL.log) and
# does not wait for it (a box may hold its start).
launch_panel() {
  local label=$1 dir=$2; shift 2
  (cd "$dir" && exec env ZIZIZ_BOXES=log "$@" wine ziziz.exe >"$work/panel-$label.log" 2>&1) &
  panel_wrapper=$!  # for wait; ended through its entry
  panel_wrapper_entry=$(process_entry "$panel_wrapper")
  pids+=("$panel_wrapper_entry")
}

panel_started() {  # sets panel_pid: the entry of the panel's process, from its window (empty when none)
  panel_pid=$(process_of_window ziziz.exe)
  pids+=("$panel_pid")
}

# start_panel LABEL FOLDER [VAR=value...]: runs FOLDER/ziziz.exe in FOLDER, with the variables given
# added to the environment; its message boxes go to FOLDER/ziziz-boxes.log instead of waiting for a
# click. Sets panel_pid (panel_started) and counts the step "LABEL: the panel starts".
start_panel() {
  launch_panel "$@"
  local label=$1
  step "$label: the panel starts" probe wait 60
  panel_started
}

# stop_panel: ends the panel start_panel started (each of its processes only while it still runs)
# and waits until its windows are gone.
stop_panel() {
  end_processes "$panel_pid" "$panel_wrapper_entry"
  [[ -n "$panel_wrapper" ]] && { wait "$panel_wrapper" 2>/dev/null || true; }
  for _ in $(seq 100); do
    [[ -z "$(xdotool search --class ziziz.exe 2>/dev/null)" ]] && break
    sleep 0.1
  done
  panel_pid="" panel_wrapper="" panel_wrapper_entry=""
  return 0
}

# smoke_checks LABEL FOLDER [VAR=value...]: the short check of a build, for any folder that holds a
# ziziz.exe and its data files (an unpacked release, the 32-bit program, another code page): start,
# every control at its layout place, no error box, a left click on grid key l6 types its character
# into notepad and leaves no modifier key down; then the panel is stopped. Notepad must be running
# (start_notepad) and no other panel.
smoke_checks() {
  local label=$1 dir=$2; shift 2
  echo "e2e: --- smoke checks: $label ($dir)"
  rm -f "$dir/ziziz-boxes.log"
  start_panel "$label" "$dir" "$@"
  step "$label: process start, panel window, every control at its place" probe check "$reference"
  step "$label: no error box during the start" test ! -s "$dir/ziziz-boxes.log"
  # Notepad's edit the target: a press into it, which the panel's hook sees and its poll takes up.
  probe set-text Notepad ""
  xdotool mousemove $((X + 150)) $((Y + 150)) click 1
  step "$label: a click into notepad makes its edit the target" probe expect-target Notepad
  # The key's character: bytes 2-3 of its caption, line 6 of the layout list.
  local key_char
  key_char=$(sed -n 6p "$dir/user5.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)
  click_on 1 l6
  step "$label: a left click on grid key l6 types \"$key_char\" into notepad" probe expect-text Notepad "$key_char"
  step "$label: no modifier key is down after the commit" probe expect-modifiers-up "a commit"
  xdotool mousemove 100 100
  stop_panel
  probe set-text Notepad ""
}

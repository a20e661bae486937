# Dwell clicking, a panel that scales with the DPI, and the place the panel keeps.
# Sourced by run.sh (see README.md here): starts and ends in the base state.

rest() {  # x y [seconds]: the pointer moves there and rests; no button is pressed
  xdotool mousemove "$1" "$2"
  sleep "${3:-1.5}"
}
probe_in() {  # prefix probe-arguments...: the probe in another prefix (its own wineserver)
  local prefix=$1
  shift
  WINEPREFIX="$prefix" probe "$@"
}
rest_on() {  # control [seconds]
  local x y
  read -r x y < <(locate where "$1")
  rest "$x" "$y" "${2:-1.5}"
}

# --- Dwell clicking (800 ms). Turned on by its key; from then on the pointer only moves and rests.
probe set-text Notepad ""
click_on 1 Panel63
step "the dwell key turns dwell clicking on, and the settings file keeps it" \
  bash -c "for i in \$(seq 50); do grep -q '^dwell=1' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
sleep 2
step "the pointer left resting on 悬 after the click: dwell stays on" grep -q '^dwell=1' "$work/run/settings.ini"
# The target elsewhere first: the panel's own text window.
click_on 1 Memo3
step "with the text window the target" probe expect-target Memo3
rest_on Panel65
rest $((X + 150)) $((Y + 150))
step "a dwell on 选窗 and then in notepad, no click: notepad's edit is the target" probe expect-target Notepad
# The picture of a dwell running (its bar along the key) is taken as the pointer rests, before the
# dwell time is over: the places are asked for first.
read -r dwx dwy < <(locate where l6)
read -r dfx dfy dfw dfh < <(locate where frame)
xdotool mousemove "$dwx" "$dwy"
sleep 0.35
snap help-dwell "$dfx" "$dfy" "$dfw" "$dfh"
rest "$dwx" "$dwy" 2.2
step "a dwell on l6 types its character into notepad" probe expect-text Notepad "$key_char"
step "exactly once: the pointer resting on the key clicks no more" probe expect-text-holds Notepad "$key_char"
step "no modifier key is down after the dwell" probe expect-modifiers-up "a dwell click"
# The pause: after a dwell on 停 a resting pointer clicks nothing; a dwell on 停 again lets it go on.
rest_on Panel71
rest_on l6 2
step "paused by a dwell on 停, a pointer resting on l6 types nothing" probe expect-text-holds Notepad "$key_char"
rest_on Panel71
rest_on l6 2
step "after a second dwell on 停 a dwell on l6 types again" probe expect-text Notepad "$key_char$key_char"

# The grid's descent by dwell: 右, then a dwell on l24 is a right click; 右 again, l5; a left dwell on l1.
probe set-text Notepad ""
rest_on Panel64
rest_on l24
rest_on Panel64
rest_on l5
rest_on l1
step "right dwells on l24 and l5 (each after 右) and a left dwell on l1 enter 中" probe expect-text Notepad "中"

# A dwell on the dwell key turns it off: the pointer then rests on a key for nothing.
rest_on Panel63
step "a dwell on 悬 turns dwell clicking off" grep -q '^dwell=0' "$work/run/settings.ini"
rest_on l6 2
step "with dwell off, a pointer resting on l6 types nothing" probe expect-text-holds Notepad "中"
xdotool mousemove 100 100

# --- The place it keeps: dragged by its title bar, closed, started again, it is where it was left.
read -r fx fy _ _ < <(locate where frame)
xdotool mousemove $((fx + 150)) $((fy + 10)) mousedown 1
sleep 0.2
xdotool mousemove $((fx + 200)) $((fy - 40))
sleep 0.2
xdotool mousemove $((fx + 250)) $((fy - 90))
sleep 0.2
xdotool mouseup 1
step "the panel follows a drag of its title bar" probe expect-panel shown $((fx + 100)) $((fy - 100))
probe close TmipForm1 >/dev/null || true
probe wait-gone TmipForm1 20 >/dev/null || true
stop_panel
step "the settings file holds the place" grep -q "^x=$((fx + 100))" "$work/run/settings.ini"
start_panel panel-again "$work/run"
step "started again, the panel is where it was left" probe expect-panel shown $((fx + 100)) $((fy - 100))

# --- The zoom from the tray menu: the panel is scaled while it runs. The menu pops up at the pointer,
# its items 20 pixels apart from 13 below it, a separator 10: 大小 150% is the 20th item, after three.
tray_menu_item() {  # items-before separators-before: a right press on the icon, a click on that item
  local icon_x icon_y
  # Wine's notification area is a window at the top left: notepad steps aside meanwhile (as in 15-…).
  probe place Notepad 0 120 400 300 >/dev/null || true
  sleep 0.5
  read -r icon_x icon_y < <(probe where-tray-icon) || true
  xdotool mousemove "${icon_x:-13}" "${icon_y:-32}" click 3
  sleep 1
  import -window root -crop 240x520+0+0 +repage "$artefacts/tray-menu-zoom-$1.png" 2>/dev/null || true
  xdotool mousemove $((${icon_x:-13} + 37)) $((${icon_y:-32} + 13 + 20 * $1 + 10 * $2)) click 1
  probe place Notepad 0 0 400 300 >/dev/null || true
}
sleep 2  # the tray icon comes once the panel has painted
tray_menu_item 19 3
sleep 1
read -r cw ch < <(locate where client)
step "大小 150% in the tray menu makes the client area 704 x 464 at once (got $cw x $ch)" test "$cw" -eq 704 -a "$ch" -eq 464
step "and the settings file keeps it" grep -q '^zoom=150' "$work/run/settings.ini"
snap help-zoom
probe set-text Notepad ""
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
probe expect-target Notepad >/dev/null || true
read -r kx ky < <(locate where l6 150)
xdotool mousemove "$kx" "$ky" click 1
step "at 150% a click at the scaled place of l6 types its character" probe expect-text Notepad "$key_char"
tray_menu_item 17 3
sleep 1
read -r cw ch < <(locate where client)
step "大小 100% brings it back to 469 x 309 (got $cw x $ch)" test "$cw" -eq 469 -a "$ch" -eq 309
stop_panel

# --- The panel at 144 and 192 DPI, each in a prefix of its own (hard links but for what Wine rewrites
# by replacing) with its own notepad: every window scaled, and a click at the scaled place of a key
# types its character. The base panel is stopped meanwhile, and its notepad is out of the way.
for dpi in 144 192; do
  percent=$((dpi * 100 / 96))
  pfx="$work/prefix-$dpi"
  dir=$(panel_folder "dpi-$dpi")
  cp -al "$WINEPREFIX" "$pfx"
  WINEPREFIX="$pfx" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  WINEPREFIX="$pfx" wineserver -w
  (WINEPREFIX="$pfx" exec wine notepad >"$work/notepad-$dpi.log" 2>&1) &
  pids+=("$(process_entry $!)")
  (cd "$dir" && WINEPREFIX="$pfx" ZIZIZ_BOXES=log exec wine ziziz.exe >"$work/panel-$dpi.log" 2>&1) &
  pids+=("$(process_entry $!)")
  WINEPREFIX="$pfx" probe wait 60 >/dev/null || true
  WINEPREFIX="$pfx" probe place Notepad 0 620 400 300 >/dev/null || true
  read -r cw ch < <(WINEPREFIX="$pfx" locate where client)
  step "at $dpi DPI the panel's client area is ${percent}% of 469 x 309 (got $cw x $ch)" \
    test "$cw" -eq $(((469 * dpi + 48) / 96)) -a "$ch" -eq $(((309 * dpi + 48) / 96))
  read -r px py pw ph < <(WINEPREFIX="$pfx" locate where frame)
  step "at $dpi DPI the whole panel starts on the 1280 x 1024 screen (frame $pw x $ph at $px,$py)" \
    test "$px" -ge 0 -a "$py" -ge 0 -a $((px + pw)) -le 1280 -a $((py + ph)) -le 1024
  WINEPREFIX="$pfx" probe set-text Notepad "" >/dev/null
  xdotool mousemove 150 770 click 1
  WINEPREFIX="$pfx" probe expect-target Notepad >/dev/null || true
  read -r kx ky < <(WINEPREFIX="$pfx" locate where l6 "$percent")
  xdotool mousemove "$kx" "$ky" click 1
  step "at $dpi DPI a click at the scaled place of l6 types its character" probe_in "$pfx" expect-text Notepad "$key_char"
  xdotool mousemove 1270 1010
  # The panel where its picture is taken.
  read -r _ _ pw ph < <(WINEPREFIX="$pfx" locate where frame)
  probe_in "$pfx" place TmipForm1 300 0 "$pw" "$ph" >/dev/null || true
  sleep 0.5
  read -r px py pw ph < <(WINEPREFIX="$pfx" locate where frame)
  import -window root "$work/screen-$dpi.png"
  convert "$work/screen-$dpi.png" -crop "${pw}x${ph}+${px}+${py}" +repage -strip \
    -define png:exclude-chunks=date,time "$artefacts/panel-${dpi}dpi.png"
  step "screenshot at $dpi DPI saved" test -s "$artefacts/panel-${dpi}dpi.png"
  WINEPREFIX="$pfx" wineserver -k 2>/dev/null || true
  rm -rf "$pfx" "$dir"
done

# --- Dwell alone, from a start with dwell clicking kept on: the pointer only moves and rests. The
# box about a damaged learnt file is answered by a dwell on its button; then the panel's own menu
# empties what it learnt (after its question), changes the zoom and quits.
dir=$(panel_folder dwell-alone)
printf 'zoom=100\r\ndwell=1\r\ndwell_ms=800\r\npredict=0\r\n' >"$dir/settings.ini"
printf 'not what the panel learnt\r\n' >"$dir/learnt.txt"
launch_panel dwell-alone "$dir" ZIZIZ_BOXES=shown
bx="" by=""
read -r bx by < <(box_button 150) || true
step "a box about the damaged learnt file is up at the start" test -n "$bx"
rest "${bx:-0}" "${by:-0}" 2.5
step "a dwell on its button answers it" box_gone
step "dwell-alone: the panel is up once the box is answered" probe wait 60
panel_started
rest_on Panel70
step "a dwell on 菜单 opens the panel's menu, 大小 150% among its rows" probe expect-list ListBox21 holds "  大小 150%"
# 清除学习 asks first: a dwell on the question's first button (是) answers Yes, and the file is emptied.
read -r ix iy < <(locate where-item ListBox20 "  清除学习")
rest "$ix" "$iy" 2
bx="" by=""
read -r bx by < <(box_button 25) || true
step "a dwell on the menu's row 清除学习 asks its question" test -n "$bx"
rest "${bx:-0}" "${by:-0}" 2.5
step "a dwell on 是 answers it" box_gone
step "and the answer is taken: what the panel learnt is emptied" \
  bash -c "for i in \$(seq 50); do head -1 '$dir/learnt.txt' | grep -q '^ziziz learnt 1' && exit 0; sleep 0.1; done; exit 1"
read -r px py pw ph < <(locate where frame)
import -window root -crop "${pw}x${ph}+${px}+${py}" +repage -strip -define png:exclude-chunks=date,time \
  "$artefacts/panel-menu.png" 2>/dev/null || true
read -r ix iy < <(locate where-item ListBox21 "  大小 150%")
rest "$ix" "$iy" 2
read -r cw ch < <(locate where client)
step "a dwell on its row 大小 150% makes the client area 704 x 464 (got $cw x $ch)" test "$cw" -eq 704 -a "$ch" -eq 464
step "and the settings file keeps it" grep -q '^zoom=150' "$dir/settings.ini"
read -r ix iy < <(locate where-item ListBox21 "  退出")
rest "$ix" "$iy" 2
step "a dwell on its row 退出 closes the panel" probe wait-gone TmipForm1 20
stop_panel
rm -rf "$dir"

# Back to the base state: the panel at its designed place, notepad's edit the target.
rm -f "$work/run/settings.ini"
start_panel panel "$work/run"
probe place Notepad 0 0 400 300 >/dev/null || true
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
step "the panel is back at its place, notepad's edit the target" probe expect-target Notepad
xdotool mousemove 100 100

# Switch scanning, with the switch keys alone: xdotool presses only F12 and F11, never a button; then
# with mouse buttons as the switches: xdotool presses only the middle and the right button.
# Two-switch mode, so that the highlight moves only when the check says (F11 steps, F12 picks): the
# rows are the panel's own order (prediction off: the first key row, 右, the other two key rows, the
# phrase grid, the text window, the boxes 中 英 直 繁 悬 预测, then the row of 菜单 停 … 选窗;
# prediction on: the phrase grid first, then 右 and the rest). Sourced by run.sh (see README.md here): starts and ends in the base state.

step_switch=(key F11)  # what xdotool does to press the step switch, and the pick switch
pick_switch=(key F12)
steps() {  # n: n presses of the step switch
  local i
  for ((i = 0; i < $1; i++)); do xdotool "${step_switch[@]}"; sleep 0.15; done
}
pick() {  # the pick switch
  xdotool "${pick_switch[@]}"
  sleep 0.4
}
scan_to() {  # row item: from the first row, the switches to that item (item -1: a row of one)
  steps "$1"
  pick
  if (($2 >= 0)); then
    steps "$2"
    pick
  fi
}
trace_line() {  # the panel's trace line, UTF-8
  probe save-text Edit3 "Z:$work/trace.txt" >/dev/null && iconv -f GBK -t UTF-8 "$work/trace.txt" 2>/dev/null
}

stop_panel

# A box of the panel answered by the switches: a start with a damaged learnt file, the box shown.
dir=$(panel_folder scan-box)
printf 'scan=1\r\nscan_two=1\r\nscan_key=123\r\n' >"$dir/settings.ini"
printf 'not what the panel learnt\r\n' >"$dir/learnt.txt"
launch_panel scan-box "$dir" ZIZIZ_BOXES=shown
boxed=0
box_button 150 >/dev/null && boxed=1
step "scanning: a box about the damaged learnt file is up at the start" test "$boxed" -eq 1
sleep 1
pick  # its one button: a row of one item, picked at once
gone=0
for _ in $(seq 25); do probe where-box-button >/dev/null || { gone=1; break; }; sleep 0.2; done
step "a press of the pick switch answers it" test "$gone" -eq 1
step "scan-box: the panel is up once the box is answered" probe wait 60
panel_started
stop_panel
rm -rf "$dir"

sed -i '/^scan/d' "$work/run/settings.ini" 2>/dev/null || true
printf 'scan=1\r\nscan_two=1\r\nscan_key=123\r\n' >>"$work/run/settings.ini"
start_panel scan "$work/run"
xdotool mousemove 100 100
probe set-text Notepad ""
sleep 1

# The target by scanning: first the panel's own text window (a row of one), then notepad by 选窗.
scan_to 5 -1
step "a pick of the text window makes it the target" probe expect-target Memo3
scan_to 7 8
notepad_title=$(xdotool getwindowname "$(xdotool search --onlyvisible --class notepad.exe | head -1)")
pick  # into the row of windows
found=0
for _ in $(seq 12); do
  if [[ "$(trace_line)" == "选窗：$notepad_title" ]]; then found=1; break; fi
  steps 1
done
step "选窗 by scanning offers notepad by its title on the trace line (\"$notepad_title\")" test "$found" -eq 1
pick
step "a pick of it makes notepad's edit the target, without a click" probe expect-target Notepad

# A character: the first key row, its sixth key.
scan_to 0 5
step "the switches alone type l6's \"$key_char\" into notepad" probe expect-text Notepad "$key_char"
# Nothing else of the keyboard is taken: a letter typed meanwhile into notepad reaches it. The X
# input focus is put on notepad first (without a click): the keys go where it is.
xdotool windowfocus --sync "$(xdotool search --onlyvisible --class notepad.exe | head -1)" 2>/dev/null || true
xdotool key a
step "a letter typed while scanning reaches notepad" probe expect-text Notepad "${key_char}a"

# Prediction on by scanning (预测, the sixth box), then the character and a predicted word.
probe set-text Notepad ""
scan_to 6 5
step "预测 picked by scanning turns prediction on" \
  bash -c "for i in \$(seq 50); do grep -q '^predict=1' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
scan_to 2 5
step "with prediction on the keys come after the phrase grid: l6 types \"$key_char\"" \
  probe expect-text Notepad "$key_char"
sleep 0.5
row=$(probe grid-rows DBGrid2 | grep -n -m1 '^→' | cut -d: -f1 || true)
predicted=$(probe grid-rows DBGrid2 | grep -m1 '^→' || true)
step "the phrase grid lists a next word (\"$predicted\", row ${row:-none})" test -n "$row"
if [[ -n "$row" ]]; then
  scan_to 0 $((row - 1))
  step "the phrase grid's row picked by scanning appends \"${predicted#→}\"" \
    probe expect-text Notepad "$key_char${predicted#→}"
fi
step "no key is left down after scanning" probe expect-keys-up "scanning"
scan_to 6 5
step "预测 picked again turns prediction off" \
  bash -c "for i in \$(seq 50); do grep -q '^predict=0' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"

# Mouse buttons as the switches (two switches: the middle button picks, the right button steps),
# pressed with the pointer on notepad's edit. Wine's edit pastes the clipboard at a middle press and
# opens its menu at a right one: a button that reached notepad would show there.
stop_panel
sed -i '/^scan/d' "$work/run/settings.ini"
printf 'scan=1\r\nscan_two=1\r\nscan_key=4\r\n' >>"$work/run/settings.ini"
start_panel scan-buttons "$work/run" ZIZIZ_BOXES=shown
step_switch=(click 3)
pick_switch=(click 2)
probe set-text Notepad ""
probe set-clipboard "mark"
xdotool mousemove $((X + 150)) $((Y + 150))
sleep 1
scan_to 7 8  # 选窗, then notepad by its title
pick
found=0
for _ in $(seq 12); do
  if [[ "$(trace_line)" == "选窗：$notepad_title" ]]; then found=1; break; fi
  steps 1
done
pick
step "the buttons alone choose notepad's edit as the target" probe expect-target Notepad
scan_to 0 5
step "the buttons alone type l6's \"$key_char\" into notepad, which gets neither button" \
  probe expect-text Notepad "$key_char"
step "notepad opened no menu: the right button never reached it" probe expect-menu none "the step button"
step "no mouse button is left down after scanning with buttons" probe expect-buttons-up "scanning with buttons"
step "the user's clipboard is theirs again" probe expect-clipboard "mark"

# A mis-pick never ends scanning: 退出 and 扫描 in the panel's menu ask first, in the panel's own box
# (shown in this run), whose scan offers 否 first. The menu by 菜单 (the first of its row), then 退出
# (the second list's eleventh row) answered with two presses at once: 否, and the panel stays.
ask_by_menu() {  # row item what: a pick of the menu's row by scanning, and its question is up
  local boxed=0
  scan_to "$1" "$2"
  box_button 50 >/dev/null && boxed=1
  step "scanning: $3 picked in the panel's menu asks first" test "$boxed" -eq 1
  sleep 0.5
}
scan_to 7 0
ask_by_menu 1 10 退出
pick
pick  # the press that enters the box's row, and one too many: it lands on 否
step "two presses at once in the question answer 否" box_gone
sleep 0.5
step "the panel is still up after 否" probe wait 5
# 扫描 (the second list's first row) answered 是 as a user would: into the row, a step on to 是, a press.
ask_by_menu 1 0 扫描
pick
steps 1
pick
step "是 answers it" box_gone
step "scanning is off after 是" \
  bash -c "for i in \$(seq 50); do grep -q '^scan=0' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"

# Scanning off again, and the base state. With scanning off the middle button is the user's again:
# it reaches notepad (which pastes the clipboard).
stop_panel
sed -i '/^scan/d' "$work/run/settings.ini"
printf 'scan_key=4\r\n' >>"$work/run/settings.ini"
start_panel panel "$work/run"
probe place Notepad 0 0 400 300 >/dev/null || true
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
step "scanning off again, notepad's edit the target" probe expect-target Notepad
probe set-text Notepad ""
xdotool click 2
step "with scanning off the middle button reaches notepad (it pasted \"mark\")" probe expect-text Notepad "mark"
xdotool click 3
step "and so does the right button (notepad's menu opens)" probe expect-menu shown "a right click"
xdotool key Escape
step "the menu closed again" probe expect-menu none "Escape"
probe set-text Notepad ""
sed -i '/^scan/d' "$work/run/settings.ini"
xdotool mousemove 100 100

# The panel's own windows never take the target: after a press on its title bar, a radio button, the
# phrase grid or a push button, notepad's edit is still the target and a grid key still types into it.
# A drag of the panel by its title bar moves it and leaves the target too.

key_char=$(sed -n 6p "$work/run/user5.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)

# The title bar lies between the frame's top edge and the client area's.
own_title_point() {  # -> x y: a point on the title bar, left of its buttons
  local fx fy fw fh cx cy
  read -r fx fy fw fh < <(locate where frame)
  read -r cx cy < <(locate where-client 0 0)
  echo "$((fx + fw / 3)) $(((fy + cy) / 2))"
}

# A grid key types its character into notepad.
own_key_types() {  # after what
  probe set-text Notepad ""
  click_on 1 l6
  step "after $1, grid key l6 types \"$key_char\" into notepad" probe expect-text Notepad "$key_char"
}

# A press at x y, seen by the hook, leaves notepad the target.
own_press() {  # what x y
  xdotool mousemove "$2" "$3" click 1
  step "the hook sees the press on $1" probe expect-position "$2" "$3"
  step "a press on $1 leaves notepad the target" probe expect-target-stays Notepad 500
}

# Title bar. Without a window manager Wine draws it itself (Managed=N), so the press reaches the panel.
read -r tx ty < <(own_title_point)
own_press "the panel's title bar" "$tx" "$ty"
own_key_types "a press on the title bar"

# 英 then 中: the mode switches, the target stays.
read -r rx ry < <(locate where RadioButton2)
own_press "the radio button 英" "$rx" "$ry"
read -r rx ry < <(locate where RadioButton1)
own_press "the radio button 中" "$rx" "$ry"
own_key_types "presses on 英 and 中"

# The phrase grid. A press on a phrase may deliver it into notepad; the key check starts from empty text.
read -r gx gy < <(locate where DBGrid2)
own_press "the phrase grid DBGrid2" "$gx" "$gy"
sleep 0.3
own_key_types "a press on the phrase grid"

# The send button 发送 pastes the text window's text into the target: into notepad, not into itself.
# Its text is made known as a user types it (a text set from outside would not reach the panel).
probe set-text Memo3 ""
click_on 1 Memo3
step "a click into Memo3 makes it the target" probe expect-target Memo3
xdotool type --delay 60 vtq
step "typing v, t, q into Memo3 enters 中 there" probe expect-text Memo3 "中"
xdotool mousemove $((X + 120)) $((Y + 170)) click 1
step "a click into notepad makes it the target again" probe expect-target Notepad
probe set-text Notepad ""
read -r bx by < <(locate where Button11)
own_press "the send button 发送" "$bx" "$by"
step "the send button pastes the text window's \"中\" into notepad" probe expect-text Notepad "中"
own_key_types "a press on the send button"

# A drag by the title bar moves the panel; a key then still types into notepad.
read -r fx fy _ _ < <(locate where frame)
read -r tx ty < <(own_title_point)
xdotool mousemove "$tx" "$ty" mousedown 1
for step_px in 10 20 30 40 50 60; do
  xdotool mousemove $((tx + step_px)) $((ty + step_px * 2 / 3))
  sleep 0.05
done
xdotool mouseup 1
step "a drag by the title bar moves the panel by (60, 40)" probe expect-panel shown $((fx + 60)) $((fy + 40))
step "the drag leaves notepad the target" probe expect-target-stays Notepad 500
own_key_types "the drag"

# Back to the place the other checks expect.
read -r _ _ fw fh < <(locate where frame)
probe place TmipForm1 423 327 "$fw" "$fh"
step "the panel is back at its place" probe expect-panel shown 423 327
probe set-text Notepad ""
unset -f own_title_point own_key_types own_press

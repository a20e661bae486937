# What the user owns stays theirs: every one of a fast burst of clicks enters exactly the character it
# shows, in order; "剪切" takes exactly the selection; a latched Ctrl is let go when the panel closes. The panel is closed and started
# again here, and left running beside notepad with notepad's edit the target.
# shellcheck shell=bash

t19_keys=(l1 l2 l3)
t19_chars=""
for t19_k in 1 2 3; do
  t19_chars+=$(sed -n "${t19_k}p" "$work/run/user5.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)
done

# --- Two quick clicks on one key (the system makes the second a double click) type its character twice,
# as someone typing 哈哈 would click.
probe set-text Notepad "" >/dev/null || true
read -r t19_x t19_y < <(locate where l1)
xdotool mousemove "$t19_x" "$t19_y" click --repeat 2 --delay 80 1
t19_first=${t19_chars:0:1}
step "two quick clicks on l1 (a double click) type \"$t19_first$t19_first\"" probe expect-text Notepad "$t19_first$t19_first"
xdotool mousemove "$t19_x" "$t19_y" click --repeat 3 --delay 80 1
step "three quick clicks on l1 type it three times more" probe expect-text Notepad "$t19_first$t19_first$t19_first$t19_first$t19_first"

# --- 300 clicks on three grid keys in turn, as fast as xdotool sends them: notepad holds exactly the
# 300 characters, in order (a paste that read the next character's clipboard would show here).
t19_burst=()
for t19_i in $(seq 0 2); do
  read -r t19_x t19_y < <(locate where "${t19_keys[$t19_i]}")
  t19_burst+=("$t19_x $t19_y")
done
probe set-text Notepad "" >/dev/null || true
probe set-clipboard "连点之前复制的" rich
t19_args=()
for _ in $(seq 100); do
  for t19_i in 0 1 2; do
    read -r t19_x t19_y <<<"${t19_burst[$t19_i]}"
    t19_args+=(mousemove "$t19_x" "$t19_y" click --delay 1 1)
  done
done
t19_expected=""
for _ in $(seq 100); do t19_expected+=$t19_chars; done
t19_from=$SECONDS
xdotool "${t19_args[@]}"
echo "e2e: 300 clicks sent in $((SECONDS - t19_from)) s"
t19_typed() {  # notepad holds the expected text; waits up to 120 s for the last pastes
  local from=$SECONDS
  while ((SECONDS - from < 120)); do
    probe expect-text Notepad "$t19_expected" >/dev/null 2>&1 && return 0
  done
  probe expect-text Notepad "$t19_expected"
}
step "300 fast clicks on l1, l2, l3 type exactly their 300 characters into notepad, in order" t19_typed
echo "e2e: notepad held the 300 characters $((SECONDS - t19_from)) s after the first click"
step "no modifier key is down after the burst" probe expect-modifiers-up "300 clicks"
step "after the burst the user's copy is back on the clipboard" probe expect-clipboard "连点之前复制的"
step "with its rich text" probe expect-clipboard-format "Rich Text Format"

# --- "剪切" removes exactly the selection and puts it on the clipboard (Ctrl+X): no character more.
probe set-text Notepad "甲乙丙" >/dev/null || true
click_on 3 Label24
step "\"←\" with the right button selects the last character" probe expect-selection 1
click_on 1 Label13
step "\"剪切\" (Label13) removes exactly the selection: notepad holds \"甲乙\"" probe expect-text Notepad "甲乙"
step "and puts it on the clipboard" probe expect-clipboard "丙"
step "no modifier key is down after the cut" probe expect-modifiers-up "剪切"

# --- A latched Ctrl is let go at the close.
click_on 1 Panel44
step "the Ctrl latch Panel44 holds Ctrl down" probe expect-held ctrl
t19_closed() {
  local gone=0
  probe wait-gone TmipForm1 "$1" || gone=$?
  ((gone)) && return 1
  wait "$panel_wrapper" || true
  panel_pid=""
}
probe close TmipForm1 || true
step "the panel closes with Ctrl latched" t19_closed 60
step "no modifier key is down after the close" probe expect-modifiers-up "the panel's close with Ctrl latched"

start_panel panel "$work/run" ZIZIZ_FONT_LOG="$work/fonts.log"
probe place TmipForm1 423 327 "$fw" "$fh" || true
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
probe expect-target Notepad >/dev/null || true
probe set-text Notepad "" >/dev/null || true
xdotool mousemove 100 100

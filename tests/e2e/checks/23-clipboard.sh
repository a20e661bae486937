# The clipboard stays the user's: a copy made in notepad comes back after the panel's deliveries (a
# grid character and a phrase), so notepad's own Ctrl+V pastes it; "复制" of a selection leaves the
# selection for notepad's Ctrl+V; with direct typing (直) on, 20 deliveries reach notepad and the
# clipboard is never written. Sourced by run.sh (see README.md here): starts and ends in the base state.
# shellcheck shell=bash

t23_char() { sed -n "${1}p" "$work/run/user5.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-; }

# --- A copy in notepad, then a character and a phrase from the panel.
probe set-text Notepad "复制这段" >/dev/null || true
# Not where the check before pressed last: two presses at one point show or hide the panel.
xdotool mousemove $((X + 140)) $((Y + 160)) click 1
xdotool key ctrl+a ctrl+c End
step "notepad's own Ctrl+C puts its text on the clipboard" probe expect-clipboard "复制这段"
click_on 1 l6
step "l6 enters \"$key_char\" after it" probe expect-text Notepad "复制这段$key_char"
sleep 0.5
t23_phrase=$(probe grid-rows DBGrid2 | head -1)
read -r t23_x t23_y < <(locate where-grid-row DBGrid2 "$t23_phrase")
xdotool mousemove "$t23_x" "$t23_y" click 1
step "a phrase picked replaces it (\"$t23_phrase\")" probe expect-text Notepad "复制这段$t23_phrase"
step "afterwards the clipboard holds notepad's copy again" probe expect-clipboard "复制这段"
xdotool key ctrl+v
step "notepad's own Ctrl+V pastes that copy" probe expect-text Notepad "复制这段${t23_phrase}复制这段"
step "no modifier key is down after notepad's paste" probe expect-modifiers-up "notepad's Ctrl+V"

# --- 复制 of a selection, then notepad's own Ctrl+V.
probe set-text Notepad "甲乙" >/dev/null || true
click_on 3 Label24
step "\"←\" with the right button selects the last character" probe expect-selection 1
click_on 1 Label11
step "\"复制\" puts the selection on the clipboard" probe expect-clipboard "乙"
click_on 1 Label10
xdotool key ctrl+v
step "notepad's own Ctrl+V pastes the selection: notepad holds \"甲乙乙\"" probe expect-text Notepad "甲乙乙"

# --- Direct typing: 20 deliveries typed, the clipboard untouched.
t23_direct() {  # 0|1: the settings file says so within 5 s
  for _ in $(seq 50); do grep -q "^direct=$1" "$work/run/settings.ini" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
t23_back_to_notepad() {
  xdotool mousemove $((X + 150)) $((Y + 150)) click 1
  probe expect-target Notepad >/dev/null || true
  probe set-text Notepad "" >/dev/null || true
}
click_on 1 Panel66
step "the key 直 turns direct typing on, and the settings file keeps it" t23_direct 1
t23_back_to_notepad
probe set-clipboard "直接输入前复制的"
t23_sequence=$(probe clipboard-sequence)
t23_expected=""
for t23_i in $(seq 20); do
  t23_k=$(( (t23_i % 3) + 1 ))
  click_on 1 "l$t23_k" $(( (t23_i % 2) * 6 ))
  t23_expected+=$(t23_char "$t23_k")
done
step "20 deliveries typed directly: notepad holds exactly their characters" probe expect-text Notepad "$t23_expected"
step "the clipboard's sequence number has not changed" test "$(probe clipboard-sequence)" = "$t23_sequence"
step "and it holds what was copied before" probe expect-clipboard "直接输入前复制的"
step "no modifier key is down after direct typing" probe expect-modifiers-up "direct typing"
click_on 1 Panel66
step "a second click on 直 turns direct typing off" t23_direct 0
t23_back_to_notepad
xdotool mousemove 100 100

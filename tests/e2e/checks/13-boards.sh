# English mode, the silver symbol board and Alt+J, read back from notepad after each click.
# Sourced by tests/e2e/run.sh; starts and ends in pinyin mode with notepad's edit the target.

probe set-text Notepad ""
# "英": a press on the radio button leaves notepad the foreground window and the target.
click_on 1 RadioButton2
step "a press on \"英\" leaves the focus with notepad" probe expect-foreground Notepad
click_on 1 l25
step "English mode: a left click on grid key l25 (b) types \"b\"" probe expect-text Notepad "b"
click_on 3 l25
step "its right click types \"B\"" probe expect-text Notepad "bB"
read -r fx fy fw fh < <(locate where frame)
import -window root -crop "${fw}x${fh}+${fx}+${fy}" +repage "$artefacts/panel-english.png" 2>/dev/null || true

# The symbol board: "&7" right then left, "《》" left, the free background left then right.
click_on 3 Panel57
step "a right click on the symbol key \"&7\" types \"7\"" probe expect-text Notepad "bB7"
click_on 1 Panel57 4
step "its left click types \"&\"" probe expect-text Notepad "bB7&"
click_on 1 Panel37
step "a left click on \"《》\" types \"《\" alone" probe expect-text Notepad "bB7&《"
# The board's free strip under its last row of keys (the centre of Panel48 + (90, 46)).
read -r bx by < <(locate where Panel48)
xdotool mousemove $((bx + 90)) $((by + 46)) click 1
step "a left click on the board's background types a space" probe expect-text Notepad "bB7&《 "
xdotool click 3
step "its right click deletes one character (Backspace)" probe expect-text Notepad "bB7&《"
step "no modifier key is down after the symbol board" probe expect-modifiers-up "the symbol board"

# Alt+J reaches the panel while it has the keyboard: a press into Memo3 gives it, and makes Memo3
# the target; a press into notepad makes notepad's edit the target again.
read -r mx my < <(locate where Memo3)
xdotool mousemove "$mx" "$my" click 1
probe expect-foreground TmipForm1 >/dev/null
xdotool key alt+j
xdotool mousemove $((X + 120)) $((Y + 110)) click 1
step "after Alt+J and a click into notepad, notepad's edit is the target" probe expect-target Notepad
click_on 1 l6
step "Alt+J switched back: a left click on l6 types \"$key_char\" again" probe expect-text Notepad "bB7&《$key_char"
step "no modifier key is down after Alt+J" probe expect-modifiers-up "Alt+J"

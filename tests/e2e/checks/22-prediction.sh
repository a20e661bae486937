# Prediction (预测): with its box ticked, a character entered into notepad makes the phrase grid list the
# words likely to come next, marked with →; a click on one appends the word in notepad, and the panel
# learns it; after the word a comma is offered too, and one click appends it. Sourced by run.sh (see README.md here): starts and ends in the base state.

learnt_holds() {  # word (UTF-8): learnt.txt (GBK) counts it, within 5 s (it is saved soon after a change)
  for _ in $(seq 50); do
    iconv -f GBK -t UTF-8 "$work/run/learnt.txt" 2>/dev/null | grep -qP "^w\t$1\t" && return 0
    sleep 0.1
  done
  return 1
}

probe set-text Notepad ""
click_on 1 CheckBox4
step "the 预测 box turns prediction on, and the settings file keeps it" \
  bash -c "for i in \$(seq 50); do grep -q '^predict=1' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
probe set-clipboard "预测前复制的" rich
click_on 1 l6
step "l6 enters \"$key_char\"" probe expect-text Notepad "$key_char"
sleep 0.5
predicted=$(probe grid-rows DBGrid2 | grep -m1 '^→' || true)
echo "e2e: the phrase grid shows: $(probe grid-rows DBGrid2 | tr '\n' ' ')"
snap help-prediction
step "the phrase grid lists a next word after \"$key_char\", marked with → (\"$predicted\")" test -n "$predicted"
if [[ -n "$predicted" ]]; then
  read -r x y < <(locate where-grid-row DBGrid2 "$predicted")
  xdotool mousemove "$x" "$y" click 1
  step "a click on it appends the word: notepad holds \"$key_char${predicted#→}\"" \
    probe expect-text Notepad "$key_char${predicted#→}"
  step "no modifier key is down after the predicted word" probe expect-modifiers-up "the predicted word"
  step "after the character and the predicted word the user's copy is back on the clipboard" \
    probe expect-clipboard "预测前复制的"
  step "the panel learnt the word (learnt.txt)" learnt_holds "${predicted#→}"
  # After the word, a comma is one click away: a row of the grid.
  sleep 0.5
  echo "e2e: after the word the phrase grid shows: $(probe grid-rows DBGrid2 | tr '\n' ' ')"
  if probe grid-rows DBGrid2 | grep -qx '→，'; then
    read -r x y < <(locate where-grid-row DBGrid2 "→，")
    xdotool mousemove "$x" "$y" click 1
    step "one click on the row → appends a comma: notepad holds \"$key_char${predicted#→}，\"" \
      probe expect-text Notepad "$key_char${predicted#→}，"
    step "no modifier key is down after the comma" probe expect-modifiers-up "the comma"
  else
    step "after the word the phrase grid lists a comma (→，)" false
  fi
fi
xdotool mousemove 100 100
click_on 1 CheckBox4
step "a second click turns prediction off again" \
  bash -c "for i in \$(seq 50); do grep -q '^predict=0' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
probe expect-target Notepad >/dev/null || true
xdotool mousemove 100 100

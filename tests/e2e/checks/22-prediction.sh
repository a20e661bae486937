# Prediction (预测): with its box ticked, a character entered into notepad makes the phrase grid list the
# words likely to come next, marked with →; a click on one appends the word in notepad, and the panel
# learns it; after the word a comma is offered too, and one click appends it; a click on a predicted
# row's end cell appends the word with the mark the cell shows. Sourced by run.sh (see README.md here): starts and ends in the base state.

learnt_holds() {  # word (UTF-8): learnt.txt (GBK) counts it, within 5 s (it is saved soon after a change)
  for _ in $(seq 50); do
    iconv -f GBK -t UTF-8 "$work/run/learnt.txt" 2>/dev/null | grep -qP "^w\t$1\t" && return 0
    sleep 0.1
  done
  return 1
}

not_in_phrase_grid() {  # row: not among the first 11 rows of the phrase grid
  local rows
  rows=$(probe grid-rows DBGrid2) || return 1
  ! head -11 <<<"$rows" | grep -qxF -- "$1"
}

probe set-text Notepad ""
read -r _ client_off < <(probe where client)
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
    # More candidates in sight: the strip below the panel lists the rows after the phrase grid's 11;
    # a click on one of them does what a click on that row of the phrase grid does.
    before="$key_char${predicted#→}，"
    click_on 1 l6
    step "l6 enters \"$key_char\" after the comma" probe expect-text Notepad "$before$key_char"
    sleep 0.5
    strip_row=$(probe grid-rows DBGrid3 | grep -m1 '^→' || probe grid-rows DBGrid3 | head -1 || true)
    echo "e2e: the prediction strip shows: $(for g in DBGrid3 DBGrid4 DBGrid5 DBGrid6; do probe grid-rows $g | tr '\n' ' '; done)"
    snap prediction-strip
    step "the prediction strip lists candidates after the phrase grid's 11 rows (\"$strip_row\")" test -n "$strip_row"
    if [[ -n "$strip_row" ]]; then
      step "the strip's row is not among the phrase grid's rows in sight" not_in_phrase_grid "$strip_row"
      read -r x y < <(locate where-grid-row DBGrid3 "$strip_row")
      read -r _ client_on < <(probe where client)
      read -r _ frame_top _ frame_h < <(probe where frame)
      read -r _ screen_h < <(xdotool getdisplaygeometry)
      step "the panel grew down to hold the strip (client height $client_off, now $client_on)" \
        test "$client_on" -gt "$client_off"
      step "the grown panel lies on the screen (frame $frame_top + $frame_h of $screen_h)" \
        test $((frame_top + frame_h)) -le "$screen_h"
      if [[ "$strip_row" == →* ]]; then want="$before$key_char${strip_row#→}"; else want="$before$strip_row"; fi
      xdotool mousemove "$x" "$y" click 1
      step "a click on the strip's row \"$strip_row\" is delivered: notepad holds \"$want\"" \
        probe expect-text Notepad "$want"
      step "no modifier key is down after the strip's row" probe expect-modifiers-up "the strip's row"
      # Dwell reaches the strip: with dwell clicking on, a pointer resting on a row of it picks the row.
      click_on 1 Panel63
      step "the dwell key turns dwell clicking on" \
        bash -c "for i in \$(seq 50); do grep -q '^dwell=1' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
      click_on 1 l6
      step "l6 enters \"$key_char\" after the strip's row" probe expect-text Notepad "$want$key_char"
      sleep 0.5
      dwell_row=$(probe grid-rows DBGrid4 | grep -m1 '^→' || probe grid-rows DBGrid4 | head -1 || true)
      step "the strip's second grid lists candidates too (\"$dwell_row\")" test -n "$dwell_row"
      if [[ -n "$dwell_row" ]]; then
        if [[ "$dwell_row" == →* ]]; then dwelt="$want$key_char${dwell_row#→}"; else dwelt="$want$dwell_row"; fi
        read -r x y < <(locate where-grid-row DBGrid4 "$dwell_row")
        xdotool mousemove "$x" "$y"
        sleep 2
        step "a dwell on the strip's row \"$dwell_row\" is delivered: notepad holds \"$dwelt\"" \
          probe expect-text Notepad "$dwelt"
        step "no modifier key is down after the dwell on the strip" probe expect-modifiers-up "the dwell on the strip"
      fi
      read -r x y < <(locate where Panel63)
      xdotool mousemove "$x" "$y"
      sleep 2
      step "a dwell on 悬 turns dwell clicking off again" \
        bash -c "for i in \$(seq 50); do grep -q '^dwell=0' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
    fi
  else
    step "after the word the phrase grid lists a comma (→，)" false
  fi
fi
# A predicted word's row ends in a cell with the mark likely after the word: a click on the cell
# appends the word and its mark at once.
probe set-text Notepad ""
click_on 1 l6
step "l6 enters \"$key_char\" into the emptied notepad" probe expect-text Notepad "$key_char"
sleep 0.5
ended=$(probe grid-rows DBGrid2 --ends | grep -m1 -P '^→[^\t]+\t' || true)
echo "e2e: the phrase grid's rows with their end cells: $(probe grid-rows DBGrid2 --ends | tr '\n\t' ' |')"
step "a predicted row of the phrase grid has an end cell (\"$ended\")" test -n "$ended"
if [[ -n "$ended" ]]; then
  word=${ended%%$'\t'*}
  mark=${ended#*$'\t'}
  read -r x y < <(locate where-grid-row DBGrid2 "$word" end)
  xdotool mousemove "$x" "$y" click 1
  step "a click on the end cell appends the word and its mark: notepad holds \"$key_char${word#→}$mark\"" \
    probe expect-text Notepad "$key_char${word#→}$mark"
  step "no modifier key is down after the end cell" probe expect-modifiers-up "the end cell"
fi
xdotool mousemove 100 100
click_on 1 CheckBox4
step "a second click turns prediction off again" \
  bash -c "for i in \$(seq 50); do grep -q '^predict=0' '$work/run/settings.ini' 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
read -r _ client_after < <(probe where client)
step "with prediction off the strip goes and the panel is its own height again ($client_after)" \
  test "$client_after" -eq "$client_off"
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
probe expect-target Notepad >/dev/null || true
xdotool mousemove 100 100

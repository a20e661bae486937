# Phrase association: a grid key enters its character, the phrase grid DBGrid2 lists the phrases of cz.dbf
# that begin with it (stored order), and a click on a row replaces the character in notepad with the phrase.
# The scroll bar moves the rows shown; a click then picks the row under the pointer.

# The phrases of the running table that begin with $1 (UTF-8), one a line, as python3-dbfread lists them.
phrases_beginning_with() {
  /usr/bin/python3 - "$work/run/cz.dbf" "$1" <<'PY'
import sys, dbfread
for record in dbfread.DBF(sys.argv[1], encoding="gbk"):
    if record["CIZU"].startswith(sys.argv[2]):
        print(record["CIZU"])
PY
}
# A click on DBGrid2 at a point of the panel's client area (the grid lies at 366,100, 100 x 207).
click_phrase_grid() {
  local x y
  read -r x y < <(locate where-client "$1" "$2")
  xdotool mousemove "$x" "$y" click 1
}
mapfile -t key_phrases < <(phrases_beginning_with "$key_char")
step "cz.dbf holds more phrases beginning with \"$key_char\" than the grid shows (${#key_phrases[@]})" \
  test "${#key_phrases[@]}" -gt 12

probe set-text Notepad ""
click_on 1 l6
step "grid key l6 enters \"$key_char\"" probe expect-text Notepad "$key_char"
# The first row, just below the title row.
click_phrase_grid 400 124
step "a click on DBGrid2's first row replaces \"$key_char\" with \"${key_phrases[0]}\"" \
  probe expect-text Notepad "${key_phrases[0]}"
step "a click on the phrase grid leaves the focus with notepad" probe expect-foreground Notepad
step "no modifier key is down after the phrase" probe expect-modifiers-up "the phrase pick"

# Again, with one click on the scroll bar's down arrow (the lower right corner of the grid) first.
click_on 1 l6
step "l6 enters \"$key_char\" after the phrase" probe expect-text Notepad "${key_phrases[0]}$key_char"
click_phrase_grid 456 298
click_phrase_grid 400 124
step "after a click on the scroll bar's arrow the first row shown is \"${key_phrases[1]}\"" \
  probe expect-text Notepad "${key_phrases[0]}${key_phrases[1]}"
step "notepad keeps the focus" probe expect-foreground Notepad

# Learning: letters entered in English mode gather before the marker, and a phrase picked after the
# next character is learnt with them; cz.dbf holds the new phrase at once, as python3-dbfread reads it.
table_has_prefix() {
  /usr/bin/python3 - "$work/run/cz.dbf" "$1" <<'PY'
import sys, dbfread
sys.exit(0 if any(r["CIZU"].startswith(sys.argv[2]) for r in dbfread.DBF(sys.argv[1], encoding="gbk")) else 1)
PY
}
table_lacks_prefix() { ! table_has_prefix "$1"; }
# The clicks reach the panel after xdotool returns: the learnt phrase is waited for, up to 3 s.
table_gets_prefix() {
  for _ in $(seq 30); do table_has_prefix "$1" && return 0; sleep 0.1; done
  return 1
}
step "before: cz.dbf holds no phrase beginning with \"qb$key_char\"" table_lacks_prefix "qb$key_char"
click_on 1 RadioButton2
click_on 1 l1
click_on 1 l25
click_on 1 RadioButton1
click_on 1 l6
click_phrase_grid 400 124
step "after q and b in English mode, $key_char and a phrase pick, cz.dbf holds a learnt \"qb$key_char…\"" \
  table_gets_prefix "qb$key_char"

# --- The phrase grid's keys, in a panel of its own that shows its boxes and clicks by dwell (what it
# deletes is a copy of the table): with the keyboard in DBGrid2, Down moves the current row and
# Ctrl+Delete asks in the panel's own box; 否 (by the keyboard) keeps the record, 是 (by a dwell on it)
# deletes it from cz.dbf.
live_records() {
  /usr/bin/python3 - "$1" <<'PY'
import sys, dbfread
print(sum(1 for _ in dbfread.DBF(sys.argv[1], encoding="gbk")))
PY
}
records_become() {  # table N: the table holds N live records within 3 s
  for _ in $(seq 30); do [[ "$(live_records "$1")" == "$2" ]] && return 0; sleep 0.1; done
  return 1
}
stop_panel
dir=$(panel_folder grid-keys)
printf 'zoom=100\r\ndwell=1\r\ndwell_ms=800\r\npredict=0\r\n' >"$dir/settings.ini"
records=$(live_records "$dir/cz.dbf")
xdotool mousemove 100 100  # away from the panel: a pointer resting on it would dwell
start_panel grid-keys "$dir" ZIZIZ_BOXES=shown
step "grid-keys: the keyboard focus into DBGrid2" keyboard_focus DBGrid2
xdotool key Down ctrl+Delete
bx="" by=""
read -r bx by < <(box_button 25) || true
step "Ctrl+Delete in the phrase grid asks in the panel's own box" test -n "$bx"
xdotool key Tab space
step "否 (the second button) closes the box" box_gone
step "and cz.dbf keeps its $records records" records_become "$dir/cz.dbf" "$records"
keyboard_focus DBGrid2 >/dev/null
xdotool key ctrl+Delete
bx="" by=""
read -r bx by < <(box_button 25) || true
step "Ctrl+Delete asks again" test -n "$bx"
xdotool mousemove "${bx:-0}" "${by:-0}"
step "a dwell on 是 answers it" box_gone
xdotool mousemove 100 100
step "and the current record is deleted: cz.dbf holds $((records - 1))" records_become "$dir/cz.dbf" $((records - 1))
stop_panel
rm -rf "$dir"
# Back to the base state: the panel started again, notepad's edit the target.
start_panel panel "$work/run" ZIZIZ_FONT_LOG="$work/fonts.log"
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
step "the panel is back, notepad's edit the target" probe expect-target Notepad
xdotool mousemove 100 100

# The sentence list, the smart clipboard and the close, end to end: the panel is closed and started
# again several times here (close button, Alt+F4, log-off) with start_panel, and is left running,
# freshly started, beside notepad with notepad's edit the target.
# shellcheck shell=bash

s14_boxes="$work/run/ziziz-boxes.log"
s14_installed="$WINEPREFIX/drive_c/墨鼠台"
s14_long="墨鼠台句子测试一"       # 16 bytes: a line of the sentence list
s14_short="三个字"               # 6 bytes: the text window only
s14_held="剪贴板被占用两秒钟"
s14_email="$work/run/email.txt"

s14_start() {  # the panel from the run folder, as run.sh starts it (start_panel counts its own step)
  start_panel panel "$work/run" ZIZIZ_FONT_LOG="$work/fonts.log"
}
s14_closed() {  # seconds: the panel's windows are gone and its process ended; its exit code in s14_rc
  local from=$SECONDS gone=0
  s14_rc=0
  probe wait-gone TmipForm1 "$1" || gone=$?
  echo "e2e: the panel's windows $( ((gone)) && echo "still there" || echo gone) after $((SECONDS - from)) s"
  ((gone)) && return 1
  wait "$panel_wrapper" || s14_rc=$?
  panel_pid=""
}
s14_email_has() {  # line: email.txt holds it as a whole line
  iconv -f GBK -t UTF-8 "$s14_email" | tr -d '\r' | grep -qxF -- "$1"
}
s14_boxes_say() {  # text: the panel's message log holds it
  [[ -f "$s14_boxes" ]] && iconv -f GBK -t UTF-8 "$s14_boxes" | grep -qF -- "$1"
}
s14_target_notepad() {
  xdotool mousemove $((X + 150)) $((Y + 150)) click 1
  probe expect-target Notepad >/dev/null || true
}

# --- The close button of the first panel: both lists saved, the first-run installation (no
# C:\墨鼠台\_墨鼠台.exe yet) runs mcopy.bat and waits for install.ok, then "安装完毕!".
rm -f "$s14_email" "$work/run/mywb.txt" "$s14_boxes"
# The panel's own files of the user: what it learnt is copied; settings the installed folder holds
# already stay as they are.
[[ -s "$work/run/learnt.txt" ]] || printf 'ziziz learnt 1\r\nw\t\xc4\xe3\xc3\xc7\t1\t1\r\n' >"$work/run/learnt.txt"
[[ -s "$work/run/settings.ini" ]] || printf 'predict=0\r\n' >"$work/run/settings.ini"
mkdir -p "$s14_installed"
printf 'zoom=150\r\n' >"$s14_installed/settings.ini"
cp "$s14_installed/settings.ini" "$work/installed-settings.ini"
probe close TmipForm1 || true
step "the close button closes the panel (after the installation)" s14_closed 200
step "the process ends with exit code 0" test "$s14_rc" -eq 0
step "the close wrote email.txt without the clipboard label" \
  bash -c "[[ -f '$s14_email' ]] && ! iconv -f GBK -t UTF-8 '$s14_email' | grep -q 智能粘贴板"
step "the close wrote mywb.txt" test -f "$work/run/mywb.txt"
step "mcopy.bat installed the program as C:\\墨鼠台\\_墨鼠台.exe" cmp -s "$work/run/ziziz.exe" "$s14_installed/_墨鼠台.exe"
step "with its data files" test -s "$s14_installed/user5.txt" -a -s "$s14_installed/cz.dbf" -a -s "$s14_installed/newq.dat" \
  -a -s "$s14_installed/fanti.dat" -a -s "$s14_installed/predict.dat"
step "with what the panel learnt (learnt.txt)" cmp -s "$work/run/learnt.txt" "$s14_installed/learnt.txt"
step "and the installed folder's own settings.ini left as it was" cmp -s "$work/installed-settings.ini" "$s14_installed/settings.ini"
step "mcopy.bat left install.ok in the working folder" test -e "$work/run/install.ok"
step "the panel said \"安装完毕!\"" s14_boxes_say "安装完毕!"
mv -f "$s14_boxes" "$artefacts/boxes-14-install.log" 2>/dev/null || true

# --- A fresh start captures what another program copies.
s14_start
probe place TmipForm1 423 327 "$fw" "$fh" || true
probe set-text Memo3 "" >/dev/null || true
s14_target_notepad
# Another program keeps the clipboard open for 2 s: no capture and no box meanwhile, one capture after.
step "a clipboard held 2 s by another program: no capture meanwhile, one capture after the release" \
  probe expect-held-capture "$s14_held" 2000
step "and no box was shown" test ! -s "$s14_boxes"
# Copy in notepad with Ctrl+C.
probe set-text Notepad "$s14_short" >/dev/null || true
xdotool key shift+Home ctrl+c
step "Ctrl+C in notepad: a 6-byte text goes to the panel's text window" probe expect-text-holds Memo3 "$s14_short"
step "but not to the sentence list" probe expect-list ListBox1 lacks "$s14_short"
probe set-text Notepad "$s14_long" >/dev/null || true
xdotool key shift+Home ctrl+c
step "Ctrl+C in notepad: a longer text goes to the text window" probe expect-text-holds Memo3 "$s14_long"
step "and becomes a line of the sentence list" probe expect-list ListBox1 holds "$s14_long"
step "the copied text stays on the clipboard after the capture" probe expect-clipboard "$s14_long"
# And notepad can paste what it copied: the capture took nothing away.
xdotool key End ctrl+v
step "Ctrl+V in notepad pastes the text it copied while the panel runs" probe expect-text Notepad "$s14_long$s14_long"
# A right click on that line types it into notepad (the line carries the focus frame since its insertion).
probe set-text Notepad "" >/dev/null || true
read -r s14_x s14_y < <(probe where-item ListBox1 "$s14_long") || true
xdotool mousemove "${s14_x:-0}" "${s14_y:-0}" click 3
step "a right click on the line types it into notepad" probe expect-text Notepad "$s14_long"
step "no modifier key is down after it" probe expect-modifiers-up "the sentence's paste"

# --- Alt+F4 on the panel: the installed program is there, so no installation and no box; exit code 0.
read -r s14_mx s14_my < <(locate where Memo3) || true
xdotool mousemove "${s14_mx:-0}" "${s14_my:-0}" click 1
probe expect-foreground TmipForm1 >/dev/null || true
xdotool key alt+F4
step "Alt+F4 closes the panel" s14_closed 30
step "the process ends with exit code 0" test "$s14_rc" -eq 0
step "email.txt holds the captured line" s14_email_has "$s14_long"
step "no box at a close of the installed panel" test ! -s "$s14_boxes"

# --- Started again, the line is listed; a double click deletes it; the end of the Windows session
# saves the list as a close does.
s14_start
step "after a restart the sentence list holds the saved line" probe expect-list ListBox1 holds "$s14_long"
read -r s14_x s14_y < <(probe where-item ListBox1 "$s14_long") || true
xdotool mousemove "${s14_x:-0}" "${s14_y:-0}" click --repeat 2 --delay 80 1
step "a double click deletes the line" probe expect-list ListBox1 lacks "$s14_long"
rm -f "$s14_email"
step "log-off: the panel answers the end of the session" probe end-session TmipForm1
step "and has saved the sentence list without the deleted line" bash -c "[[ -f '$s14_email' ]] && ! iconv -f GBK -t UTF-8 '$s14_email' | grep -qF '$s14_long'"
probe close TmipForm1 || true
s14_closed 30 || stop_panel

# --- A start without email.txt gives a working grid; the panel stays running for the checks after this one.
rm -f "$s14_email" "$s14_boxes"
s14_start
probe place TmipForm1 423 327 "$fw" "$fh" || true
step "a start without email.txt shows no box" test ! -s "$s14_boxes"
step "and lists the clipboard label alone" probe expect-list ListBox1 holds "智能粘贴板"
s14_target_notepad
probe set-text Notepad "" >/dev/null || true
click_on 1 l6
step "and its grid works: l6 types \"$key_char\" into notepad" probe expect-text Notepad "$key_char"
cp "$root/data/email.txt" "$s14_email" 2>/dev/null || true
xdotool mousemove 100 100

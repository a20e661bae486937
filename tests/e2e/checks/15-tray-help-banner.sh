# Sourced by tests/e2e/run.sh: the tray icon and its menu, the help page, the screen saver, the banner check.
#
# Opening documents: the test prefix registers .html and .scr for winebrowser, whose browser is a
# script that records what it was asked to open (Wine's prefix here has no .html association: mshtml is off).
shell_log="$work/shell-opened.log"
cat >"$work/record-open.sh" <<REC
#!/bin/sh
echo "\$@" >>"$shell_log"
REC
chmod +x "$work/record-open.sh"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$work/record-open.sh" /f >/dev/null 2>&1 || true
for ext in html SCR; do
  wine reg add "HKCR\\.$ext" /ve /d ziziz.e2e.open /f >/dev/null 2>&1 || true
done
wine reg add 'HKCR\ziziz.e2e.open\shell\open\command' /ve /d '"C:\windows\system32\winebrowser.exe" "%1"' /f >/dev/null 2>&1 || true
# The opening checks below depend on these entries: say so when the prefix did not take them.
reg_value() { wine reg query "$@" 2>/dev/null | tr -d '\r' || true; }
associations_set() {
  [[ $(reg_value 'HKCU\Software\Wine\WineBrowser' /v Browsers) == *record-open.sh* &&
     $(reg_value 'HKCR\.html' /ve) == *ziziz.e2e.open* && $(reg_value 'HKCR\.SCR' /ve) == *ziziz.e2e.open* &&
     $(reg_value 'HKCR\ziziz.e2e.open\shell\open\command' /ve) == *winebrowser.exe* ]]
}
step "the test prefix opens .html and .SCR files with the recording browser" associations_set
# The screen saver the tray menu opens by default: the blank one every Windows has in its system
# folder (and in the 32-bit one, which a 32-bit panel sees under that name). Wine installs none; the
# test prefix gets empty stand-ins where Windows keeps it, unless this Wine has one.
for folder in system32 syswow64; do
  saver="$WINEPREFIX/drive_c/windows/$folder/scrnsave.scr"
  if [[ -d "${saver%/*}" && ! -e "$saver" ]]; then : >"$saver"; fi
done
opened() {  # text: the shell was asked to open a file whose name holds it (within 10 s)
  for _ in $(seq 100); do grep -q -- "$1" "$shell_log" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# winebrowser hands over a file URL, the name's UTF-8 bytes percent-encoded.
help_page_url="_$(printf '%s' 墨鼠台使用说明 | od -An -tx1 | tr -d ' \n' | sed 's/../%&/g' | tr a-f A-F).html"

# --- "?帮助": a right click opens nothing, a left click has the shell open the help page beside the exe.
click_on 3 Button9
sleep 2
step "a right click on \"?帮助\" opens nothing" test ! -s "$shell_log"
click_on 1 Button9
step "a left click on \"?帮助\" has the shell open _墨鼠台使用说明.html" opened "$help_page_url"
step "the help page exists beside the exe" test -s "$work/run/_墨鼠台使用说明.html"

# --- The tray icon. Without a desktop Wine shows the notification area as a window of its own,
# "Wine System Tray" at the top left; only the panel has an icon there, and the probe says where (the
# X window xdotool finds may be the frame or the client area alone, depending on Wine's version).
# Notepad, placed at the top left too, steps aside meanwhile.
probe place Notepad 0 120 400 300 || true
sleep 0.5
tray_win=$(xdotool search --name '^Wine System Tray$' 2>/dev/null | head -1 || true)
step "the panel's icon is in Wine's notification area" test -n "$tray_win"
if [[ -n "$tray_win" ]]; then
  read -r tray_x tray_y < <(xdotool getwindowgeometry "$tray_win" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  read -r icon_x icon_y < <(probe where-tray-icon) || true
  icon_x=${icon_x:-$((tray_x + 13))} icon_y=${icon_y:-$((tray_y + 32))}
  import -window root -crop 160x50+"$tray_x"+"$tray_y" +repage "$artefacts/tray.png" 2>/dev/null || true

  probe minimize panel || true
  step "the panel minimises (title bar)" probe expect-panel minimised
  xdotool mousemove "$icon_x" "$icon_y" click --repeat 2 --delay 80 1
  step "a double click on the icon restores the panel" probe expect-panel shown 423 327

  probe minimize panel || true
  probe expect-panel minimised >/dev/null || true
  xdotool mousemove "$icon_x" "$icon_y" click 1
  step "a left press on the icon shows the panel" probe expect-panel shown 423 327

  # The menu pops up at the pointer: 屏幕保护 13, ziziz 33 pixels below it (繁体输出 and 退出 follow).
  probe minimize panel || true
  probe expect-panel minimised >/dev/null || true
  xdotool mousemove "$icon_x" "$icon_y" click 3
  sleep 1
  import -window root -crop 200x110+"$tray_x"+"$tray_y" +repage "$artefacts/tray-menu.png" 2>/dev/null || true
  xdotool mousemove $((icon_x + 37)) $((icon_y + 33)) click 1
  step "the tray menu's \"ziziz\" shows the panel again" probe expect-panel shown 423 327

  xdotool mousemove "$icon_x" "$icon_y" click 3
  sleep 1
  xdotool mousemove $((icon_x + 37)) $((icon_y + 13)) click 1
  step "the tray menu's \"屏幕保护\" has the shell open C:\\WINDOWS\\System32\\scrnsave.scr" opened "scrnsave.scr"
fi

# Back to the base state: notepad at its place, its edit the target, the pointer away from the panel.
probe place Notepad 0 0 400 300 || true
sleep 0.5
xdotool mousemove $((X + 150)) $((Y + 150)) click 1
probe expect-target Notepad >/dev/null || true
xdotool mousemove 100 100

# --- The banner check, in a prefix of its own (a copy, hard links but for what Wine rewrites by
# replacing: its own wineserver, so that the running panel and this one do not meet): a damaged readme.swf gives "广告错误!" and the panel ends, files untouched.
bad=$(panel_folder bad-banner)
printf 'XYZ' | dd of="$bad/readme.swf" bs=1 seek=9163 conv=notrunc status=none
(cd "$bad" && find . -type f -exec md5sum {} + | sort) >"$work/bad-before.md5"
cp -al "$WINEPREFIX" "$work/prefix-banner"
bad_status=0
(cd "$bad" && WINEPREFIX="$work/prefix-banner" ZIZIZ_BOXES=log timeout 60 wine ziziz.exe >"$work/bad-banner.log" 2>&1) \
  || bad_status=$?
WINEPREFIX="$work/prefix-banner" wineserver -k 2>/dev/null || true
step "a damaged readme.swf: the panel ends by itself (exit status $bad_status)" test "$bad_status" -ne 124
step "and shows \"广告错误!\"" grep -q "$(printf '广告错误!' | iconv -f UTF-8 -t GBK)" "$bad/ziziz-boxes.log"
step "and leaves every file as it was" bash -c "cd '$bad' && md5sum -c --quiet '$work/bad-before.md5'"
rm -rf "$work/prefix-banner"

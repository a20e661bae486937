# Wubi mode: the 五笔 switch, a Wubi code typed into the text window and entered into notepad, Alt+K,
# the mouse through the Wubi lists, and the key picture beside the grid (its screenshot: wubi.png in
# the artefacts).
#
# With the shipped lists, w then q then j chooses the character on line 17 (j) of wb人q.txt (像 today).
wubi_char=$(sed -n 17p "$work/run/wb人q.txt" | iconv -f GBK -t UTF-8 | tr -d '\r' | cut -c2-)

probe set-text Notepad ""
click_on 1 Panel15
step "五笔 (Panel15) switches to Wubi mode: it shows \"拼音\"" probe expect-text Panel15 "拼音"
step "a click on the switch leaves the focus with notepad" probe expect-foreground Notepad

# The keyboard: the focus into Memo3 without a press (as switching back to the panel by keyboard does),
# so that notepad stays the target; the code and a space go to Memo3, the character to notepad.
probe set-text Memo3 ""
step "the keyboard focus into Memo3" keyboard_focus Memo3
xdotool type --delay 80 'wqj '
step "w, q, j and a space typed into Memo3 enter \"$wubi_char\" into notepad" probe expect-text Notepad "$wubi_char"
step "the code letters and the space stay out of Memo3" probe expect-text Memo3 ""
step "no modifier key is down after the Wubi commit" probe expect-modifiers-up "a Wubi commit"

# Alt+K presses Button8, the switch, while the panel has the focus.
keyboard_focus Memo3 >/dev/null
xdotool key alt+k
step "Alt+K switches back to pinyin: Panel15 shows \"五笔\"" probe expect-text Panel15 "五笔"
xdotool key alt+k
step "Alt+K again: Wubi mode" probe expect-text Panel15 "拼音"
step "no modifier key is down after Alt+K" probe expect-modifiers-up "Alt+K"

# The mouse: key l2 shows w's first-level character 人; a right click opens wb人.txt, where l1 shows the
# character of w q; a right click on it opens wb人q.txt, where l17 shows the character of w q j; a left
# click enters it.
probe set-text Notepad ""
click_on 3 l2
click_on 3 l1
click_on 1 l17
step "right, right, left on l2, l1, l17 in Wubi mode enter \"$wubi_char\" into notepad" \
  probe expect-text Notepad "$wubi_char"
step "a click on a key in Wubi mode leaves the target as it was" probe expect-target-stays Notepad 300

# The key picture: the pointer over l15 (g) puts wb-g.bmp into Image4, drawn at Image4's place at its
# size. Image4 is 65 x 72; `where` gives its centre.
read -r ix iy < <(locate where Image4)
read -r gx gy < <(locate where l15)
xdotool mousemove "$gx" "$gy"
# The panel paints when it gets to it (later on a busy machine): the screen is read again until the
# picture is there, every 0.2 s, 20 times at most.
wubi_picture_matches() {  # sets wubi_differing
  import -window root "$work/screen-wubi.png"
  convert "$work/screen-wubi.png" -crop "65x72+$((ix - 32))+$((iy - 36))" +repage "$work/image4.png"
  wubi_differing=$(compare -metric AE -fuzz 3% "$work/image4.png" "$work/run/wb-g.bmp" null: 2>&1 || true)
  [[ "$wubi_differing" =~ ^[0-9]+$ ]] && ((wubi_differing < 50))
}
wubi_picture_shown() {
  for _ in $(seq 20); do
    sleep 0.2
    wubi_picture_matches && { echo "e2e: Image4 matches wb-g.bmp"; return 0; }
  done
  echo "e2e: Image4 against wb-g.bmp after 20 tries: $wubi_differing differing pixels"
  return 1
}
step "hovering l15 shows wb-g.bmp in Image4 at its place and size" wubi_picture_shown
read -r fx fy fw fh < <(locate where frame)
convert "$work/screen-wubi.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage -strip \
  -define png:exclude-chunks=date,time "$artefacts/wubi.png"
step "screenshot of Wubi mode saved" test -s "$artefacts/wubi.png"

# Back as the checks found it: the pointer on notepad, pinyin mode at the top level.
xdotool mousemove 100 100
click_on 1 Panel15
step "五笔 again: pinyin mode" probe expect-text Panel15 "五笔"
probe set-text Notepad ""
xdotool mousemove 100 100

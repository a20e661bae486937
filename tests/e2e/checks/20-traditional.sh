# 繁 output: with the check box 繁 ticked, a grid key puts the traditional form of its character into
# notepad, and a phrase picked after it replaces that character with the traditional phrase; cleared
# again, the same key enters the simplified character. The panel itself keeps showing simplified.

# The first grid key whose top-level character has a traditional form of its own, as "key simplified
# traditional" (UTF-8), from the running data: user5.txt gives the keys' characters, fanti.dat the forms.
read -r trad_key trad_simplified trad_traditional < <(/usr/bin/python3 - "$work/run" <<'PY'
import os, sys
run = sys.argv[1]
keys = open(os.path.join(run, "user5.txt"), "rb").read().decode("gbk").splitlines()
lines = open(os.path.join(run, "fanti.dat"), "rb").read().decode("gbk").split("\n")[1:]
table = dict(line.split("\t") for line in lines if line)
for number, caption in enumerate(keys[:27], start=1):
    character = caption.strip()[1:2]
    if character in table:
        print("l%d %s %s" % (number, character, table[character]))
        break
PY
)
step "the data has a grid key whose character has a traditional form (l…: $trad_simplified → $trad_traditional)" \
  test -n "$trad_traditional"

# The first phrase of the grid after that character, and its traditional form as the table gives it.
mapfile -t trad_phrases < <(phrases_beginning_with "$trad_simplified")
trad_phrase=${trad_phrases[0]:-}
trad_phrase_traditional=$(/usr/bin/python3 - "$work/run/fanti.dat" "$trad_phrase" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().decode("gbk").split("\n")[1:]
print(dict(line.split("\t") for line in lines if line).get(sys.argv[2], ""))
PY
)

click_on 1 CheckBox3
probe set-text Notepad ""
click_on 1 "$trad_key"
step "with 繁 ticked, grid key $trad_key puts \"$trad_traditional\" into notepad, not \"$trad_simplified\"" \
  probe expect-text Notepad "$trad_traditional"
click_phrase_grid 400 124
step "a phrase picked after it replaces it with the traditional phrase \"$trad_phrase_traditional\" ($trad_phrase)" \
  probe expect-text Notepad "$trad_phrase_traditional"
step "no modifier key is down after the traditional phrase" probe expect-modifiers-up "the traditional phrase"
xdotool mousemove 100 100
snap help-traditional

click_on 1 CheckBox3
click_on 1 "$trad_key"
step "with 繁 cleared, the same key enters the simplified \"$trad_simplified\" again" \
  probe expect-text Notepad "$trad_phrase_traditional$trad_simplified"
probe set-text Notepad ""

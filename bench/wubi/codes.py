#!/usr/bin/python3
"""Full Wubi 86 codes of the GB2312 hanzi, for ziziz_wubi --codes: the yardstick of a Wubi
keyboard input method.

From the same Debian package and the same reading of it as the panel's Wubi lists
(tools/datagen/wubi.py): a character's full code is its longest code in wubi86.dict.yaml.
A user of a Wubi input method types the letters of the full code until no other GB2312
character's full code starts with them (the candidate is then the only one), then one key
to select it.

Lines, UTF-8, tab-separated:  CHAR  FULL-CODE  LETTERS-UNTIL-UNIQUE

usage: codes.py [--cache DIR] --out FILE
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tools", "datagen"))

import hanzi    # noqa: E402
import sources  # noqa: E402
import wubi     # noqa: E402


def letters_until_unique(full):
    """{char: letters}: the shortest prefix of its full code that no other full code starts
    with; the whole code when another character shares it."""
    prefixes = {}
    for code in full.values():
        for k in range(1, len(code) + 1):
            prefixes[code[:k]] = prefixes.get(code[:k], 0) + 1
    out = {}
    for ch, code in full.items():
        out[ch] = next((k for k in range(1, len(code) + 1) if prefixes[code[:k]] == 1), len(code))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--cache", default=os.path.join(REPO, "build", "datagen-cache"))
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    paths = sources.fetch(a.cache, log=lambda m: print(m, file=sys.stderr))
    gb = set(hanzi.gb2312_chars())
    table = wubi.WubiTable(paths["wubi86"], gb, {})
    letters = letters_until_unique(table.full)
    with open(a.out, "w", encoding="utf-8") as f:
        for ch in sorted(table.full):
            f.write("%s\t%s\t%d\n" % (ch, table.full[ch], letters[ch]))


if __name__ == "__main__":
    main()

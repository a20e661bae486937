#!/usr/bin/python3
"""The candidate table of a full-pinyin on-screen keyboard, for ziziz_clicks --yardsticks.

Built from the same Debian packages and the same frequency data as the panel's data
(tools/datagen): the GB2312 characters with their readings and rime-essay counts, and the
words of the phrase table's source list (pinyin_simp and jieba, ranked as the phrase table
ranks them). A user of such a keyboard clicks the letters of the pinyin, then one click on
the candidate; the candidates come in pages of nine, so one click more per page before it.

Lines, UTF-8, tab-separated:
  c  CHAR  LETTERS  RANK   the cheapest reading of the character: letters of the syllable,
                           place among the characters of that syllable by frequency
  w  WORD  LETTERS  RANK   letters of the word's pinyin, place among the words with the same
                           letters, in the phrase source's order

usage: yardsticks.py [--cache DIR] --out FILE
"""
import argparse
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tools", "datagen"))

import hanzi       # noqa: E402
import phrases     # noqa: E402
import readings    # noqa: E402
import sources     # noqa: E402


def char_candidates(entries, gbpos):
    """{char: (letters, rank)}: for each syllable its characters ordered as the grid orders
    them (reading frequency, then code order); a character takes its cheapest reading."""
    by_syl = collections.defaultdict(list)
    freq = {}
    for c, s, f in entries:
        by_syl[s].append(c)
        freq[(c, s)] = f
    best = {}
    for s, chars in by_syl.items():
        chars.sort(key=lambda c: (-freq[(c, s)], gbpos[c]))
        for rank, c in enumerate(chars):
            cand = (len(s), rank)
            if c not in best or cand[0] + 1 + cand[1] // 9 < best[c][0] + 1 + best[c][1] // 9:
                best[c] = cand
    return best


def word_codes(pinyin_simp_path):
    """{word: letters of its most weighted pinyin} from pinyin_simp."""
    best = {}
    for row in hanzi.read_rime_dict(pinyin_simp_path):
        if len(row) < 2 or len(row[0]) < 2:
            continue
        w = int(row[2]) if len(row) > 2 and row[2].isdigit() else 0
        code = row[1].replace(" ", "")
        if row[0] not in best or w > best[row[0]][1]:
            best[row[0]] = (code, w)
    return {word: code for word, (code, _w) in best.items()}


def word_candidates(order, codes, top_reading):
    """{word: (letters, rank)}: words grouped by the letters of their pinyin, each group in
    the phrase source's order. Words pinyin_simp lacks are spelled by their characters' top
    readings."""
    groups = collections.defaultdict(list)
    for word in order:
        code = codes.get(word) or "".join(top_reading[c] for c in word)
        groups[code].append(word)
    out = {}
    for code, words in groups.items():
        for rank, word in enumerate(words):
            out[word] = (len(code), rank)
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cache", default=os.path.join(REPO, "build", "datagen-cache"))
    ap.add_argument("--out", required=True)
    a = ap.parse_args(argv)

    paths = sources.fetch(a.cache, log=lambda m: print(m, file=sys.stderr))
    gb = hanzi.gb2312_chars()
    gbset = set(gb)
    gbpos = {c: i for i, c in enumerate(gb)}
    simp = hanzi.simplified_map(paths["unihan_variants"])
    char_freq, _ = hanzi.essay_frequencies(paths["essay"], simp)
    ps_chars, ps_words = readings.pinyin_simp_readings(paths["pinyin_simp"])
    mandarin = hanzi.read_unihan(paths["unihan_readings"], ["kMandarin"])["kMandarin"]
    entries = readings.build(gb, ps_chars, mandarin, char_freq)

    top_reading = {}
    for c in gb:
        weights = ps_chars.get(c)
        top_reading[c] = (max(sorted(weights), key=weights.get) if weights
                          else hanzi.toneless(mandarin[c].split()[0]))
    order = phrases.ranked(ps_words, phrases.jieba_words(paths["jieba"]), gbset)

    chars = char_candidates(entries, gbpos)
    words = word_candidates(order, word_codes(paths["pinyin_simp"]), top_reading)
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    with open(a.out, "w", encoding="utf-8") as f:
        f.write("# kind\ttext\tletters\trank (yardsticks.py; %d characters, %d words)\n" % (len(chars), len(words)))
        for c in gb:
            f.write("c\t%s\t%d\t%d\n" % (c, *chars[c]))
        for word in order:
            f.write("w\t%s\t%d\t%d\n" % (word, *words[word]))
    print("wrote %s: %d characters, %d words" % (a.out, len(chars), len(words)), file=sys.stderr)


if __name__ == "__main__":
    main()

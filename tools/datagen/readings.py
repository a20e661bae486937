"""Readings and per-reading frequencies of the GB2312 characters."""
import collections

from hanzi import read_rime_dict, toneless

COMMON_SHARE = 0.05   # a reading is common when it has this share of the character's weight


def pinyin_simp_readings(path):
    """({char: {syllable: weight}}, [(word, weight)]) from pinyin_simp."""
    chars = collections.defaultdict(dict)
    words = []
    for row in read_rime_dict(path):
        if len(row) < 2:
            continue
        text, code = row[0], row[1]
        w = int(row[2]) if len(row) > 2 and row[2].isdigit() else 0
        if len(text) == 1:
            syl = code.replace(" ", "")
            chars[text][syl] = chars[text].get(syl, 0) + w
        else:
            words.append((text, w))
    return chars, words


def common_readings(weights):
    """The readings of one character kept for the grid: the top one and every
    reading with at least COMMON_SHARE of the weight."""
    total = sum(weights.values())
    top = max(weights.values())
    return sorted(s for s, w in weights.items()
                  if w == top or (total and w / total >= COMMON_SHARE))


def build(chars, ps_chars, unihan_mandarin, char_freq):
    """[(char, syllable, frequency)] for every char under each common reading.

    The frequency of a reading is the character's count times the reading's share
    of its weight.  Characters pinyin_simp lacks take Unihan's kMandarin reading."""
    out = []
    for ch in chars:
        f = char_freq.get(ch, 0)
        weights = ps_chars.get(ch)
        if not weights:
            syl = toneless(unihan_mandarin[ch].split()[0])
            out.append((ch, syl, float(f)))
            continue
        total = sum(weights.values())
        for syl in common_readings(weights):
            share = weights[syl] / total if total else 1.0 / len(weights)
            out.append((ch, syl, f * share))
    return out

"""Phrase list for the phrase table: pinyin_simp and jieba words, by frequency."""
import collections

PHRASE_CAP = 60000      # records in the shipped table
FIELD_BYTES = 18


def jieba_words(path):
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[1].isdigit():
                out[parts[0]] = out.get(parts[0], 0) + int(parts[1])
    return out


def usable(word, gb):
    return len(word) >= 2 and all(c in gb for c in word) and len(word.encode("gbk")) <= FIELD_BYTES


def ranked(ps_words, jb_words, gb):
    """Words of both lists ordered by usage frequency, most used first.

    Each list's counts are turned into shares of its total; a word's score is
    the mean of its shares in the lists that hold it."""
    ps = collections.Counter()
    for w, n in ps_words:
        if usable(w, gb):
            ps[w] += n
    jb = collections.Counter({w: n for w, n in jb_words.items() if usable(w, gb)})
    tot_ps, tot_jb = sum(ps.values()) or 1, sum(jb.values()) or 1
    score = {}
    for w in set(ps) | set(jb):
        shares = []
        if w in ps:
            shares.append(ps[w] / tot_ps)
        if w in jb:
            shares.append(jb[w] / tot_jb)
        score[w] = sum(shares) / len(shares)
    return sorted(score, key=lambda w: (-score[w], w))


def select(order, cap=PHRASE_CAP, must_start="爱"):
    """The cap most frequent words; the most frequent word beginning with
    must_start is kept even when it falls beyond the cap."""
    chosen = order[:cap]
    if not any(w.startswith(must_start) for w in chosen):
        extra = next(w for w in order if w.startswith(must_start))
        chosen = chosen[:-1] + [extra]
    return chosen

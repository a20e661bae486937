"""Wubi 86 lists: first files, second files, the 'z' files and the fallback file."""
import collections

from hanzi import read_rime_dict

# keyboard letter i <-> first-level character i
FIRST_LETTERS = list("qwertyuiopasdfghjklmzxcvbn")
FIRST_CHARS = ["我", "人", "有", "的", "和", "主", "产", "不", "为", "这",
               "工", "要", "在", "地", "一", "上", "是", "中", "国", "同",
               "z", "经", "以", "发", "了", "民"]
WILDCARD = "z"     # z stands for any key


class WubiTable:
    def __init__(self, path, chars, freq):
        """chars: the characters allowed in the lists (GB2312); freq: char -> count."""
        self.freq = freq
        self.short = {}                     # code of 1-3 letters -> (weight, char)
        full = {}
        for row in read_rime_dict(path):
            if len(row) < 2 or len(row[0]) != 1 or row[0] not in chars:
                continue
            ch, code = row[0], row[1]
            w = int(row[2]) if len(row) > 2 and row[2].isdigit() else 0
            if len(code) > len(full.get(ch, "")):
                full[ch] = code
            if len(code) <= 3:
                old = self.short.get(code)
                if old is None or (w, -ord(ch)) > (old[0], -ord(old[1])):
                    self.short[code] = (w, ch)
        self.full = full
        # standard short codes: the character whose full code is longer than the code
        self.standard = {}
        for code, (w, ch) in self.short.items():
            if len(full[ch]) > len(code) or len(code) == 3:
                self.standard[code] = ch
        self.by_freq = sorted(full, key=lambda c: (-freq.get(c, 0), c))
        # pattern of up to 3 letters (z = any) -> most used character whose code matches
        self.first_match = {}
        for ch in self.by_freq:
            code = self.full[ch]
            for k in range(1, min(3, len(code)) + 1):
                for mask in range(1 << k):
                    p = "".join(WILDCARD if mask >> i & 1 else code[i] for i in range(k))
                    self.first_match.setdefault(p, ch)

    def best(self, pattern):
        """(char, how) for a code pattern; z in the pattern matches any letter.

        how: 'short' = the standard short code, 'prefix' = the most frequent
        character whose full code starts so, 'fallback' = a shorter pattern."""
        if WILDCARD not in pattern and pattern in self.standard:
            return self.standard[pattern], "short"
        p = pattern
        while p:
            if p in self.first_match:
                return self.first_match[p], ("prefix" if p == pattern else "fallback")
            p = p[:-1]
        return self.by_freq[0], "fallback"


def first_letter_of(c):
    return FIRST_LETTERS[FIRST_CHARS.index(c)]


def lists(table):
    """{file name: [lines]} and statistics."""
    files, how, marks = {}, collections.Counter(), {}
    firsts = [(c, first_letter_of(c)) for c in FIRST_CHARS]
    for c, x in firsts:
        lines, hows = [], []
        for l in FIRST_LETTERS:
            ch, h = table.best(x + l)
            how["2:" + h] += 1
            lines.append(l + ch)
            hows.append(h)
        files["wb%s.txt" % c], marks["wb%s.txt" % c] = lines, hows
        for l in FIRST_LETTERS:
            sub, subhows = [], []
            for m in FIRST_LETTERS:
                ch, h = table.best(x + l + m)
                how["3:" + h] += 1
                sub.append(m + ch)
                subhows.append(h)
            files["wb%s%s.txt" % (c, l)], marks["wb%s%s.txt" % (c, l)] = sub, subhows
    fill_free_lines(table, files, marks, how)
    # a first key that is not a letter continues like z, the wildcard
    files["wbxx.txt"] = list(files["wbz.txt"])
    return files, how


def fill_free_lines(table, files, marks, how):
    """A fallback line repeats a character that other lines show as well; such lines take
    the most used characters that no line shows yet, among those whose code starts with the
    letters that lead to the list: the second lists first, then the first lists. The
    wildcard lists of z stay as they are."""
    shown = collections.Counter(line[1:] for lines in files.values() for line in lines)
    order = [("wb%s%s.txt" % (c, l), first_letter_of(c) + l, 3)
             for c in FIRST_CHARS if c != WILDCARD for l in FIRST_LETTERS]
    order += [("wb%s.txt" % c, first_letter_of(c), 2) for c in FIRST_CHARS if c != WILDCARD]
    for name, prefix, n in order:
        lines, hows = files[name], marks[name]
        waiting = (ch for ch in table.by_freq
                   if not shown[ch] and table.full[ch].startswith(prefix))
        for i, h in enumerate(hows):
            old = lines[i][1:]
            if h != "fallback" or shown[old] < 2:
                continue
            ch = next(waiting, None)
            if ch is None:
                break
            lines[i] = lines[i][0] + ch
            hows[i] = "filled"
            shown[old] -= 1
            shown[ch] += 1
            how["%d:fallback" % n] -= 1
            how["%d:filled" % n] += 1

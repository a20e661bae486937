"""Pinyin grid levels: readings -> groups -> level-1 (finals) and level-2 (syllable) files."""
import collections

KEY_ORDER = list("qwertyuiopasdfghjkl;zxcvbnm")
TOP_CHARS = "求万了软同有出是我平阿嫂电分给怀姐夸两为在学村正帮您妙"
TOP_LEVEL = [k + c for k, c in zip(KEY_ORDER, TOP_CHARS)]

# key letter -> pinyin initial of its level-1 file ("" = syllables without initial)
KEY_INITIAL = {k: k for k in KEY_ORDER}
KEY_INITIAL.update({"i": "sh", "u": "ch", "v": "zh", "a": "", "o": "", "e": ""})
INITIALS = ["zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
            "j", "q", "x", "r", "z", "c", "s", "y", "w"]

# the final each key stands for on level 1 (the final of its top-level character);
# a final listed under two keys tries them in the order given
KEY_FINALS = {
    "q": ["iu"], "w": ["an"], "e": ["e"], "r": ["uan"], "t": ["ong"], "y": ["ou"],
    "u": ["u"], "i": ["i"], "o": ["o", "uo"], "p": ["ing"], "a": ["a"], "s": ["ao"],
    "d": ["ian"], "f": ["en"], "g": ["ei"], "h": ["uai"], "j": ["ie"], "k": ["ua", "ia"],
    "l": ["iang", "uang"], ";": ["ui", "ei"], "z": ["ai"], "x": ["ue"], "c": ["un"],
    "v": ["eng"], "b": ["ang"], "n": ["in"], "m": ["iao"],
}
MNEMONIC = collections.defaultdict(list)
for _k in KEY_ORDER:
    for _f in KEY_FINALS[_k]:
        MNEMONIC[_f].append(_k)
# finals no top-level character carries: the key of the nearest-sounding final
NEAR = {"ve": "x", "v": "u", "iong": "t", "er": "e", "n": "n", "ng": "n", "m": "m",
        "ê": "e"}

STROKE_ORDER = "hspdz"
MAX_KEYS = 27


def split_syllable(syl):
    if syl in ("m", "n", "ng"):
        return "", syl
    for ini in INITIALS:
        if syl.startswith(ini) and len(syl) > len(ini):
            return ini, syl[len(ini):]
    return "", syl


def key_pos(k):
    i = KEY_ORDER.index(k)
    row = 0 if i < 10 else 1 if i < 20 else 2
    col = i if i < 10 else i - 10 if i < 20 else i - 20 + 0.5
    return row, col


def distance(a, b):
    (r1, c1), (r2, c2) = key_pos(a), key_pos(b)
    return abs(r1 - r2) * 1.2 + abs(c1 - c2)


class Group:
    """One level-1 line: characters of an initial under one tip."""

    def __init__(self, final, classes, chars):
        self.final = final          # final, or "" for the rare pool
        self.classes = classes      # "" or first-stroke classes, e.g. "hs"
        self.chars = chars          # most frequent first
        self.key = None
        self.mnemonic = False

    @property
    def tip(self):
        if self.final == "":
            return "x" + ("-" + self.classes if self.classes else "")
        return self.final + ("-" + self.classes if self.classes else "")


def pack_by_class(entries, stroke_of, freq_of):
    """Cut entries into ceil(n/27) groups of at most 27 characters, in first-stroke
    class order h s p d z, cutting at class boundaries wherever the count allows.

    Returns [(classes, chars most frequent first)]."""
    n = len(entries)
    k = -(-n // MAX_KEYS)
    if k <= 1:
        return [("", list(entries))] if n else []
    seq = sorted(entries, key=lambda c: (STROKE_ORDER.index(stroke_of[c]), -freq_of(c)))
    cls = [stroke_of[c] for c in seq]
    # best[j][i]: fewest cuts inside a class when the first i entries form j groups
    INF = float("inf")
    best = [[INF] * (n + 1) for _ in range(k + 1)]
    back = [[0] * (n + 1) for _ in range(k + 1)]
    best[0][0] = 0
    for j in range(1, k + 1):
        for i in range(1, n + 1):
            for p in range(max(0, i - MAX_KEYS), i):
                if best[j - 1][p] == INF:
                    continue
                inside = 1 if (i < n and cls[i - 1] == cls[i]) else 0
                # prefer balanced sizes after the fewest split classes
                cost = best[j - 1][p] + inside * 1000 + abs((i - p) - n / k)
                if cost < best[j][i]:
                    best[j][i], back[j][i] = cost, p
    cuts, i = [], n
    for j in range(k, 0, -1):
        p = back[j][i]
        cuts.append((p, i))
        i = p
    out = []
    for p, i in reversed(cuts):
        chunk = seq[p:i]
        classes = "".join(c for c in STROKE_ORDER if c in {stroke_of[x] for x in chunk})
        out.append((classes, sorted(chunk, key=lambda c: (-freq_of(c), seq.index(c)))))
    return out


def lines_needed(sizes, pool):
    return sum(-(-n // MAX_KEYS) for n in sizes if n) + -(-pool // MAX_KEYS)


def groups_for_initial(finals, stroke_of, freq):
    """finals: {final: [chars, most frequent first]} of one initial; freq(char,
    final) gives the frequency of the character under that reading.

    A final of at most 27 characters is one group; a larger final is cut into the
    fewest groups of at most 27, by first-stroke class.  When the initial then
    needs more than 27 lines, the least frequent characters of the finals where
    they save a line at the least cost move to the initial's rare pool "x".

    Returns (groups, {char: final} of the pooled characters)."""
    left = {f: list(finals[f]) for f in sorted(finals)}
    pooled = []
    while lines_needed([len(v) for v in left.values()], len(pooled)) > MAX_KEYS:
        best = None
        for f, chars in left.items():
            if not chars:
                continue
            excess = len(chars) - MAX_KEYS * (-(-len(chars) // MAX_KEYS) - 1)
            moved = chars[-excess:]
            cost = (sum(freq(c, f) for c in moved), excess, f)
            if best is None or cost < best[0]:
                best = (cost, f, excess)
        if best is None:
            raise ValueError("initial cannot be laid out in 27 lines")
        _, f, excess = best
        pooled.extend((c, f) for c in left[f][-excess:])
        left[f] = left[f][:-excess]
    groups = []
    for f, chars in left.items():
        for cls, ch in pack_by_class(chars, stroke_of, lambda c, f=f: freq(c, f)):
            groups.append(Group(f, cls, ch))
    if pooled:
        pf = {}
        for c, f in pooled:
            pf[c] = max(pf.get(c, 0), freq(c, f))
        pool = sorted(pf, key=lambda c: (-pf[c], c))
        for cls, ch in pack_by_class(pool, stroke_of, lambda c: pf[c]):
            groups.append(Group("", cls, ch))
    return groups, dict(sorted(pooled))


def place_groups(initial, groups, top_syllable, freq):
    """Give each group a key.  The head group of a final takes the key whose
    top-level character carries that final; the others take the nearest free key."""
    free = list(KEY_ORDER)
    by_final = collections.defaultdict(list)
    for g in groups:
        by_final[g.final].append(g)
    weight = {f: sum(len(g.chars) for g in gs) for f, gs in by_final.items()}
    order = sorted(by_final, key=lambda f: (-weight[f], f))
    rest = []
    for f in order:
        gs = sorted(by_final[f], key=lambda g: ((-freq(g.chars[0], f) if f else 0), g.tip))
        head = gs[0]
        keys = sorted(MNEMONIC.get(f, []),
                      key=lambda k: (top_syllable.get(k) != initial + f,
                                     MNEMONIC[f].index(k)))
        for k in keys:
            if k in free:
                head.key, head.mnemonic = k, True
                free.remove(k)
                break
        else:
            rest.append(head)
        rest.extend(gs[1:])
    for g in rest:
        anchor = (MNEMONIC.get(g.final) or [NEAR.get(g.final, "g")])[0] if g.final else "x"
        k = min(free, key=lambda k: (distance(k, anchor), KEY_ORDER.index(k)))
        g.key = k
        free.remove(k)
    return groups


def unique_tips(groups):
    """Number repeated tips of one initial: i-h, i-h2, i-h3."""
    seen = collections.Counter()
    for g in groups:
        seen[g.tip] += 1
        if seen[g.tip] > 1:
            g.classes += str(seen[g.tip])
    return groups


def level1_lines(groups):
    """27 lines of a finals file: head character + tip at the group's key,
    empty lines at free keys."""
    by_key = {g.key: g for g in groups}
    return [(by_key[k].chars[0] + by_key[k].tip) if k in by_key else "" for k in KEY_ORDER]

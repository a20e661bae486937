"""Character facts: the GB2312 set, frequencies, readings and first-stroke classes."""
import bz2
import unicodedata

TONE_MARKS = {}
for base, marked in (("a", "āáǎà"), ("e", "ēéěè"), ("i", "īíǐì"), ("o", "ōóǒò"),
                     ("u", "ūúǔù"), ("v", "ǖǘǚǜü"), ("m", "ḿ"), ("n", "ńňǹ")):
    for ch in marked:
        TONE_MARKS[ch] = base
TONE_MARKS["ê"] = "e"


def gb2312_chars():
    """The 6763 hanzi of GB2312 (rows 16-87), in code order."""
    out = []
    for hi in range(0xB0, 0xF8):
        for lo in range(0xA1, 0xFF):
            try:
                ch = bytes((hi, lo)).decode("gb2312")
            except UnicodeDecodeError:
                continue
            out.append(ch)
    return out


def in_gbk(ch):
    try:
        return len(ch.encode("gbk")) == 2
    except UnicodeEncodeError:
        return False


def is_hanzi(ch):
    return "\u4e00" <= ch <= "\u9fff"


def toneless(syl):
    """'lǘ' -> 'lv', 'zhuó' -> 'zhuo'; ü is written v."""
    syl = unicodedata.normalize("NFC", syl.strip().lower())
    return "".join(TONE_MARKS.get(c, c) for c in syl).replace("u:", "v")


def read_unihan(path, fields):
    """{field: {char: value}} for the wanted Unihan fields."""
    out = {f: {} for f in fields}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field in out:
                out[field][chr(int(cp[2:], 16))] = value
    return out


def read_rime_dict(path):
    """Rows of a Rime dictionary body (after the '...' line), as lists of columns."""
    rows = []
    body = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not body:
                body = line == "..."
                continue
            if not line or line.startswith("#"):
                continue
            rows.append(line.split("\t"))
    return rows


def essay_frequencies(path, simplified_of):
    """Character and word counts of the essay, folded to simplified script.

    A character counts every occurrence, alone or inside a word, weighted by the
    entry's count."""
    chars, words = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 2:
                continue
            text, n = parts[0], int(parts[1])
            text = "".join(simplified_of.get(c, c) for c in text)
            for c in text:
                chars[c] = chars.get(c, 0) + n
            if len(text) > 1:
                words[text] = words.get(text, 0) + n
    return chars, words


def simplified_map(variants_path):
    """traditional char -> simplified char, from kSimplifiedVariant (first value)."""
    raw = read_unihan(variants_path, ["kSimplifiedVariant"])["kSimplifiedVariant"]
    out = {}
    for ch, value in raw.items():
        first = value.split()[0]
        s = chr(int(first[2:], 16))
        if s != ch:
            out[ch] = s
    return out


STROKE_CLASS = {"h": "h", "s": "s", "p": "p", "n": "d", "z": "z"}


def first_strokes(path):
    """char -> class letter (h s p d z).

    The file holds a main table in one stroke order and, from the row '〇<TAB>z'
    on, a supplementary table in mainland order; the supplementary table wins."""
    main, supp = {}, {}
    target = main
    for row in read_rime_dict(path):
        if len(row) < 2 or not row[1]:
            continue
        if row[0] == "〇" and target is main:
            target = supp
        if len(row[0]) != 1:
            continue
        target.setdefault(row[0], STROKE_CLASS[row[1][0]])
    out = dict(main)
    out.update(supp)
    return out

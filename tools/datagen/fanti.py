"""The simplified-to-traditional table fanti.dat, made with OpenCC's s2tw conversion.

File (GBK, LF line ends, no BOM):

    ziziz-fanti 1 <N>
    <simplified>\t<traditional>        N lines, sorted by the GBK bytes of <simplified>

A reader converts by longest match from the left over the keys, so the table
holds the single characters s2tw changes (every GBK hanzi is tried, not only
the keys of STCharacters: the Taiwan variants change some on their own, such
as 着 -> 著), and the phrases that steer the segmentation: every phrase of
OpenCC's STPhrases and of the phrase table cz.dbf, each with the conversion
s2tw gives it as a whole (also when that equals the phrase).  Both sides are
double-byte GBK hanzi and of the same length; an entry that cannot be so is
dropped and counted.  The opencc tools run are the installed ones, at the
version pinned in sources.py.
"""
import collections
import os
import re
import subprocess
import tempfile
import unicodedata

import sources

FILE_NAME = "fanti.dat"
MAGIC = "ziziz-fanti"
FORMAT_VERSION = 1

# why an entry is left out (keys of the counts build() returns)
DROP_SIMPLIFIED_NOT_GBK = "simplified side not in GBK"
DROP_NOT_HANZI = "holds a character that is not a hanzi"
DROP_TRADITIONAL_NOT_GBK = "traditional side not in GBK"
DROP_LENGTH = "traditional side of another length"


class FantiError(Exception):
    pass


# Keys hold no ASCII: text is converted run by run between ASCII characters.
NON_ASCII_RUN = re.compile(r"[^\x00-\x7f]+")

# What build() makes: entries [(simplified, traditional)] sorted by the GBK bytes
# of simplified; counts Counter {(list name or "chars", what): n} where what is
# "listed before" (by an earlier list), "tried", "changed" (chars only), "kept"
# or a DROP_ reason; dropped [(list name, DROP_ reason, simplified, traditional
# or None)]; origin {key: the list that brought it} of the entries.
Table = collections.namedtuple("Table", "entries counts dropped origin")


def is_gbk_hanzi(c):
    """A character the table may hold: double-byte in GBK, and a CJK ideograph
    (〇, the hanzi zero, counts as one)."""
    try:
        if len(c.encode("gbk")) != 2:
            return False
    except UnicodeEncodeError:
        return False
    return c == "\u3007" or unicodedata.name(c, "").startswith(
        ("CJK UNIFIED IDEOGRAPH", "CJK COMPATIBILITY IDEOGRAPH"))


def gbk_hanzi():
    """Every hanzi of GBK, in code order."""
    out = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                c = bytes((lead, trail)).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(c) == 1 and is_gbk_hanzi(c):
                out.append(c)
    return out


def read_dict_text(path):
    """Keys of an OpenCC text dictionary (key TAB values separated by spaces), in file order."""
    keys = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            key, sep, values = line.partition("\t")
            if not sep or not key or not values:
                raise FantiError("%s:%d: not 'key<TAB>values': %r" % (path, n, line))
            keys.append(key)
    return keys


def dump_dict(name, folder):
    """Dump OpenCC's dictionary <name>.ocd2 as text into folder; returns its keys."""
    out = os.path.join(folder, name + ".txt")
    r = subprocess.run([sources.OPENCC_DICT, "-i", os.path.join(sources.OPENCC_DIR, name + ".ocd2"),
                        "-o", out, "-f", "ocd2", "-t", "text"],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    if r.returncode != 0 or not os.path.exists(out):
        raise FantiError("opencc_dict could not dump %s:\n%s" % (name, r.stdout))
    return read_dict_text(out)


def s2tw_text(text):
    """text converted by the opencc tool with s2tw.json."""
    r = subprocess.run([sources.OPENCC, "-c", sources.OPENCC_CONFIG], input=text.encode("utf-8"),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise FantiError("opencc failed: %s" % r.stderr.decode("utf-8", "replace"))
    return r.stdout.decode("utf-8")


def s2tw(keys):
    """The s2tw conversion of every key, in one run of the opencc tool (one key a line)."""
    for k in keys:
        if not k or any(c in k for c in "\r\n"):
            raise FantiError("cannot convert %r in a batch of lines" % k)
    out = s2tw_text("".join(k + "\n" for k in keys)).split("\n")
    if out[-1] != "" or len(out) != len(keys) + 1:
        raise FantiError("opencc gave %d lines for %d keys" % (len(out) - 1, len(keys)))
    return out[:-1]


def _side_problem(s, not_gbk):
    """Why s cannot be a side of an entry, or None."""
    try:
        s.encode("gbk")
    except UnicodeEncodeError:
        return not_gbk
    return None if all(is_gbk_hanzi(c) for c in s) else DROP_NOT_HANZI


def build(chars, phrase_lists, convert):
    """The table's entries and what was kept and dropped.

    chars: single characters to try (those convert() changes are kept);
    phrase_lists: [(name, phrases)], each phrase of two or more characters kept
    with its conversion, counted under the first list naming it; convert: list
    of keys -> list of their conversions.  Returns a Table."""
    counts = collections.Counter()
    dropped = []
    origin = {}
    for name, items in [("chars", [c for c in chars if len(c) == 1])] + [
            (name, [p for p in phrases if len(p) >= 2]) for name, phrases in phrase_lists]:
        for k in items:
            if k in origin:
                counts[(name, "listed before")] += 1
                continue
            counts[(name, "tried")] += 1
            problem = _side_problem(k, DROP_SIMPLIFIED_NOT_GBK)
            if problem:
                counts[(name, problem)] += 1
                dropped.append((name, problem, k, None))
                origin[k] = None
            else:
                origin[k] = name
    keys = [k for k, name in origin.items() if name]
    converted = convert(keys)
    if len(converted) != len(keys):
        raise FantiError("%d conversions for %d keys" % (len(converted), len(keys)))
    entries = []
    for simp, trad in zip(keys, converted):
        name = origin[simp]
        if name == "chars":
            if trad == simp:
                continue
            counts[(name, "changed")] += 1
        problem = DROP_LENGTH if len(trad) != len(simp) else \
            _side_problem(trad, DROP_TRADITIONAL_NOT_GBK)
        if problem:
            counts[(name, problem)] += 1
            dropped.append((name, problem, simp, trad))
        else:
            counts[(name, "kept")] += 1
            entries.append((simp, trad))
    entries.sort(key=lambda e: e[0].encode("gbk"))
    return Table(entries, counts, dropped, {s: origin[s] for s, _ in entries})


def encode(entries):
    head = "%s %d %d\n" % (MAGIC, FORMAT_VERSION, len(entries))
    return head.encode("ascii") + b"".join(
        s.encode("gbk") + b"\t" + t.encode("gbk") + b"\n" for s, t in entries)


def decode(data):
    """Entries of a table file; FantiError when any part of it is wrong."""
    if not data.endswith(b"\n"):
        raise FantiError("no LF at the end")
    lines = data[:-1].split(b"\n")
    head = lines[0].split(b" ")
    if len(head) != 3 or head[0] != MAGIC.encode() or head[1] != b"%d" % FORMAT_VERSION \
            or not head[2].isdigit() or int(head[2]) != len(lines) - 1:
        raise FantiError("bad header %r for %d lines" % (lines[0], len(lines) - 1))
    entries, last = [], None
    for n, line in enumerate(lines[1:], 2):
        parts = line.split(b"\t")
        if len(parts) != 2:
            raise FantiError("line %d: not two columns" % n)
        try:
            s, t = parts[0].decode("gbk"), parts[1].decode("gbk")
        except UnicodeDecodeError:
            raise FantiError("line %d: not GBK" % n)
        if not s or len(s) != len(t) or not all(is_gbk_hanzi(c) for c in s + t):
            raise FantiError("line %d: sides not of GBK hanzi of one length" % n)
        if last is not None and parts[0] <= last:
            raise FantiError("line %d: out of order or repeated" % n)
        if len(s) == 1 and s == t:
            raise FantiError("line %d: a character that does not change" % n)
        last = parts[0]
        entries.append((s, t))
    return entries


def converter(entries):
    """A function converting text by longest match from the left over the keys of
    entries, as the panel's reader does (characters without an entry pass)."""
    table = dict(entries)
    longest = {}
    for k in table:
        longest[k[0]] = max(longest.get(k[0], 0), len(k))

    def convert_run(text):
        out, i = [], 0
        while i < len(text):
            for n in range(min(longest.get(text[i], 0), len(text) - i), 0, -1):
                t = table.get(text[i:i + n])
                if t is not None:
                    out.append(t)
                    i += n
                    break
            else:
                out.append(text[i])
                i += 1
        return "".join(out)

    def convert(text):
        return NON_ASCII_RUN.sub(lambda m: convert_run(m.group()), text)
    return convert


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())


def generate(out, cz_phrases, log=print):
    """Write out/fanti.dat from the installed OpenCC; returns the Table of build()."""
    sources.check_installed()
    with tempfile.TemporaryDirectory() as tmp:
        st_phrases = dump_dict("STPhrases", tmp)
        st_chars = set(dump_dict("STCharacters", tmp))
    table = build(gbk_hanzi(), [("STPhrases", st_phrases), ("cz.dbf", cz_phrases)], s2tw)
    table.counts[("chars", "twvariants only")] = sum(
        len(s) == 1 and s not in st_chars for s, _ in table.entries)
    with open(os.path.join(out, FILE_NAME), "wb") as f:
        f.write(encode(table.entries))
    log("%s: %d entries" % (FILE_NAME, len(table.entries)))
    return table

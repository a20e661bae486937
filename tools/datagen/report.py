"""SOURCES.md and the measuring report DATA.md."""
import collections
import os
import re

import dbf
import fanti
import phrases
import pinyin
import predict
import sources
import wubi
from textfile import read_lines


def sources_md():
    out = ["# Sources of the data files", "",
           "Every file in this folder is made by `tools/datagen/datagen.py` from these Debian "
           "packages (downloaded with `apt-get download PKG=VERSION`, unpacked with `dpkg-deb -x`).",
           "", "| package | version | licence | used for |", "|---|---|---|---|"]
    for pkg, (ver, lic, what) in sorted(sources.PACKAGES.items()):
        out.append("| %s | %s | %s | %s |" % (pkg, ver, lic, what))
    out += ["", "The simplified-to-traditional table `%s` is made with OpenCC (Open Chinese "
            "Convert), and the next-word table `%s` with libime's tool and OpenCC's t2s, from "
            "these Debian packages installed with `apt-get install %s`:"
            % (fanti.FILE_NAME, predict.FILE_NAME, " ".join(sources.apt_pins())),
            "", "| package | version | licence | used for |", "|---|---|---|---|"]
    for pkg, (ver, lic, what) in sorted(sources.INSTALLED.items()):
        out.append("| %s | %s | %s | %s |" % (pkg, ver, lic, what))
    out += ["", "Hand-written by the generator: the user lists, the ';' symbol boards, the "
            "Wubi root rhymes on the key pictures, the example sentences and the banner movie.", ""]
    return "\n".join(out)


def grid_paths(folder):
    """Simulate the grid: {char: fewest clicks} and {(initial, tip): level-2 chars}
    for every file reachable from the top level."""
    clicks = {}
    reach = {}
    top = read_lines(os.path.join(folder, "user5.txt"))[:27]
    for line in top:
        clicks[line[1:2]] = 1
    for key in pinyin.KEY_ORDER:
        name = os.path.join(folder, "new%s.dat" % key)
        ini = pinyin.KEY_INITIAL[key]
        for line in read_lines(name)[:27]:
            if not line:
                continue
            head, tip = line[:1], line[1:]
            clicks[head] = min(clicks.get(head, 9), 2)
            chars = [l[:1] for l in read_lines(os.path.join(folder, "bb%s%s.txt" % (ini, tip)))[:27]]
            reach[(ini, tip)] = chars
            for c in chars:
                clicks[c] = min(clicks.get(c, 9), 3)
    return clicks, reach


def corpus_text(corpus):
    text = []
    if corpus and os.path.isdir(corpus):
        for name in sorted(os.listdir(corpus)):
            if name.endswith(".txt"):
                with open(os.path.join(corpus, name), encoding="utf-8") as f:
                    text.append(f.read())
    return "\n".join(text)


def association_rate(text, table_words, gb):
    """Share of hanzi positions whose following text starts with one of the first
    27 phrases the grid lists for that character (stored order)."""
    first = collections.defaultdict(set)
    for w in table_words:
        if len(first[w[0]]) < 27:
            first[w[0]].add(w)
    lengths = sorted({len(w) for w in table_words})
    hits = total = 0
    for i, c in enumerate(text):
        if c not in gb or i + 1 >= len(text) or text[i + 1] not in gb:
            continue
        total += 1
        listed = first.get(c)
        if listed and any(text[i:i + n] in listed for n in lengths):
            hits += 1
    return hits, total


def pct(a, b):
    return "%.1f%%" % (100.0 * a / b) if b else "n/a"


def fanti_section(folder, table, text):
    counts = table.counts
    path = os.path.join(folder, fanti.FILE_NAME)
    entries = fanti.read(path)
    if entries != table.entries:
        raise ValueError("%s is not the table just made" % path)
    singles = sum(len(s) == 1 for s, _ in entries)
    same = sum(len(s) > 1 and s == t for s, t in entries)
    L = ["## Traditional characters (%s)" % fanti.FILE_NAME, "",
         "- Standard: OpenCC %s, configuration s2tw: STPhrases and STCharacters, then the Taiwan "
         "character forms of TWVariants (头发 → 頭髮, 里面 → 裡面, 台湾 → 臺灣, 着 → 著). No "
         "vocabulary substitution: the Taiwan phrase list TWPhrases is not used, so 信息 stays "
         "信息 and 软件 becomes 軟件." % sources.OPENCC_VERSION,
         "- **%d entries: %d single characters and %d phrases; %d bytes.** The panel converts by "
         "longest match from the left over the keys: phrases first, then single characters, the "
         "rest unchanged." % (len(entries), singles, len(entries) - singles,
                              os.path.getsize(path)),
         "- Single characters: the %d GBK hanzi were converted one by one; s2tw changes %d, "
         "%d of them are kept (%d of those are changed by the Taiwan forms alone, not by "
         "STCharacters)."
         % (counts[("chars", "tried")], counts[("chars", "changed")], counts[("chars", "kept")],
            counts[("chars", "twvariants only")]),
         "- Phrases: %d of the %d phrases of STPhrases, and the %d phrases of cz.dbf that "
         "STPhrases lacks (of %d; each converted as a whole); %d phrases convert to themselves "
         "and are kept because they steer the segmentation."
         % (counts[("STPhrases", "kept")], counts[("STPhrases", "tried")],
            counts[("cz.dbf", "kept")], counts[("cz.dbf", "tried")]
            + counts[("cz.dbf", "listed before")], same), ""]
    L += ["Dropped (the table holds only double-byte GBK hanzi, the same number on both sides):",
          "", "| from | reason | count | entries |", "|---|---|---|---|"]
    by = collections.defaultdict(list)
    for name, reason, s, t in table.dropped:
        by[(name, reason)].append(s + (" → " + t if t is not None else ""))
    for (name, reason), items in sorted(by.items()):
        shown = ", ".join(items[:20]) + (", …" if len(items) > 20 else "")
        L.append("| %s | %s | %d | %s |" % ("GBK hanzi" if name == "chars" else name, reason,
                                            len(items), shown))
    if not by:
        L.append("| - | - | 0 | - |")
    L.append("")
    if text:
        # keys hold no ASCII: compare the runs between ASCII characters, in one batch
        runs = fanti.NON_ASCII_RUN.findall(text)
        ours = fanti.converter(entries)
        st_only = fanti.converter([e for e in entries if table.origin[e[0]] != "cz.dbf"])
        total, differ, differ_st, shown, seen = 0, 0, 0, [], set()
        for run, ref in zip(runs, fanti.s2tw(runs)):
            a, b = ours(run), st_only(run)
            if not len(run) == len(ref) == len(a) == len(b):
                raise ValueError("conversion changed the length of %r" % run)
            for i, c in enumerate(run):
                if "\u4e00" <= c <= "\u9fff":
                    total += 1
                    differ_st += b[i] != ref[i]
                    if a[i] != ref[i]:
                        differ += 1
                        w = slice(max(0, i - 2), i + 2)
                        if len(shown) < 5 and (ref[i], a[i]) not in seen \
                                and all(fanti.is_gbk_hanzi(x) for x in run[w]):
                            seen.add((ref[i], a[i]))
                            shown.append("%s: s2tw %s, table %s" % (run[w], ref[w], a[w]))
        L += ["- On the tuning corpus, the table read by longest match gives the same "
              "character as opencc's s2tw run on the text for all but %d of %d hanzi "
              "(%.2f%%); without the phrases of cz.dbf, all but %d. The phrases of cz.dbf "
              "move the segmentation: for example %s." % (
                  differ, total, 100.0 * (total - differ) / max(1, total), differ_st,
                  "; ".join(shown)), ""]
    return L


def segment(run, vocabulary, longest):
    """Words of a hanzi run by longest match from the left over vocabulary (else one character)."""
    out, i = [], 0
    while i < len(run):
        n = next(n for n in range(min(longest, len(run) - i), 0, -1)
                 if n == 1 or run[i:i + n] in vocabulary)
        out.append(run[i:i + n])
        i += n
    return out


def prediction_rates(text, successors, vocabulary, ks=(5, 10)):
    """At each word boundary inside the hanzi runs of text (words by longest match over
    vocabulary): {k: (boundaries where the next word is among the first k predictions, where
    the text goes on with one of them)} and the number of boundaries. The context is the
    longest suffix of the run so far that has successors, as the panel's reader takes it."""
    guess = predict.predictor(successors)
    longest = max(map(len, vocabulary))
    hits = {k: [0, 0] for k in ks}
    total = 0
    for run in fanti.NON_ASCII_RUN.findall(text):
        for part in re.findall("[\u3007\u3400-\u9fff]+", run):
            pos = 0
            for i, w in enumerate(segment(part, vocabulary, longest)):
                if i:
                    total += 1
                    preds = guess(part[:pos], max(ks))
                    for k in ks:
                        hits[k][0] += w in preds[:k]
                        hits[k][1] += any(part.startswith(p, pos) for p in preds[:k])
                pos += len(w)
    return hits, total


def predict_section(folder, model, jieba, text):
    path = os.path.join(folder, predict.FILE_NAME)
    words, successors = predict.read(path)
    if words != model.words or successors != model.successors:
        raise ValueError("%s is not the table just made" % path)
    c = model.counts
    lengths = collections.Counter(min(len(w), 5) for w, _ in words)
    per = collections.Counter(len(v) for v in successors.values())
    L = ["## Next-word prediction (%s)" % predict.FILE_NAME, "",
         "- Source: libime's model of simplified Chinese (libime-data-language-model %s): its "
         "language model zh_CN.lm, asked through `libime_prediction` (libime-bin) for the scores "
         "of the next words of its word-pair table zh_CN.lm.predict and of the second parts of "
         "compounds (中国共产党: 中国 → 共产党), the best %d of each context word kept; the "
         "vocabulary of zh_CN.lm; the unigram score of a word from jieba's counts."
         % (sources.LIBIME_VERSION, predict.MAX_SUCCESSORS),
         "- **%d words, %d of them with next words (%d pairs, at most %d a word); %d bytes.** "
         "Words of 1, 2, 3, 4 and more hanzi: %s. Words with a unigram count: %d."
         % (len(words), len(successors), c["pairs"], max(map(len, successors.values())),
            os.path.getsize(path), ", ".join(str(lengths[n]) for n in range(1, 6)),
            c["words with a count"]),
         "- Next words per context word: %s."
         % ", ".join("%d: %d" % (n, per[n]) for n in sorted(per)),
         "- Left out: %d words not all double-byte GBK hanzi, %d words that OpenCC's t2s changes "
         "(not simplified script), %d pairs with such a word."
         % (c[predict.DROP_NOT_GBK_HANZI], c[predict.DROP_NOT_SIMPLIFIED],
            c["pairs dropped with a word"]),
         "- Examples: " + "; ".join("%s → %s" % (w, " ".join(x for x, _ in successors[w][:6]))
                                    for w in ("中华", "我们", "经济", "因为", "文件") if w in successors)
         + ".", ""]
    if text:
        hits, total = prediction_rates(text, successors, {w for w in jieba if len(w) <= 8})
        L += ["On the tuning corpus, at the %d word boundaries inside runs of hanzi (words by "
              "longest match over jieba's word list; the context is the longest suffix of the run "
              "so far that has next words): " % total
              + "; ".join("among the first %d predictions are the next word at %s and a word the "
                          "text goes on with at %s" % (k, pct(h[0], total), pct(h[1], total))
                          for k, h in sorted(hits.items())) + ".", ""]
    return L


def data_md(folder, data, layout, table, wubi_how, order, fanti_table, corpus,
            predict_model=None):
    phrase_total = len(order)
    L = ["# Data files: what they hold and how well they serve", "",
         "Written by `tools/datagen/datagen.py`; do not edit by hand. Sources and licences: "
         "`data/SOURCES.md`.", ""]
    clicks, reach = grid_paths(folder)
    # coverage: every GB2312 character under each common reading
    where = collections.defaultdict(set)       # char -> {(initial, final)} reachable
    for (ini, tip), chars in reach.items():
        fin = tip.split("-")[0]
        for c in chars:
            where[c].add((ini, "" if fin == "x" else fin))
    missing_reading, pooled_reading = [], 0
    for c, s, f in data.entries:
        ini, fin = pinyin.split_syllable(s)
        if (ini, fin) in where[c]:
            continue
        if (ini, "") in where[c]:
            pooled_reading += 1
            continue
        missing_reading.append("%s %s" % (c, s))
    unreached = [c for c in data.gb if clicks.get(c, 9) > 3]
    gbk_extra = sorted(c for c in clicks if c not in data.gbset and "\u4e00" <= c <= "\u9fff")
    L += ["## Pinyin grid", "",
          "- Characters: the 6763 GB2312 hanzi. Readings: every reading of a character in "
          "pinyin_simp that has at least %d%% of the character's reading weight, and always the "
          "top one (%d character-reading pairs; characters that pinyin_simp lacks take Unihan's "
          "kMandarin). Frequencies: rime-essay folded to simplified script; a reading gets the "
          "character's count times its share of the weight." % (
              int(100 * __import__("readings").COMMON_SHARE), len(data.entries)),
          "- **Coverage of GB2312 within three clicks: %d of 6763 (%s).**" % (
              6763 - len(unreached), pct(6763 - len(unreached), 6763)),
          "- Character-reading pairs reachable under their own initial and final: %d of %d; "
          "under their initial's rare pool (tip x): %d; not reachable under that reading: %d%s." % (
              len(data.entries) - pooled_reading - len(missing_reading), len(data.entries),
              pooled_reading, len(missing_reading),
              (" (" + ", ".join(missing_reading) + ")") if missing_reading else ""),
          "- Unreachable GB2312 characters: %s." % (", ".join(unreached) if unreached else "none"),
          "- GBK characters beyond GB2312 on the grid: %d (the level files hold GB2312 only)."
          % len(gbk_extra), ""]
    sizes = [len(v) for (ini, tip), v in reach.items() if ini != ";"]
    groups_total = sum(len(g) for g, _ in layout.values())
    L += ["### Groups", "",
          "- Level-1 lines (groups) over all initials: %d; characters per group: max %d, mean %.1f."
          % (groups_total, max(sizes), sum(sizes) / len(sizes)),
          "- A final of more than 27 characters is cut into the fewest groups of at most 27 by "
          "first-stroke class (h s p d z), cutting between classes where the count allows; the tip "
          "names the classes a group holds, so a class cut in two is named by both groups.",
          "- Where an initial would need more than 27 lines, its least used characters go to the "
          "initial's rare pool, tip `x` (file bb<initial>x.txt):", ""]
    for ini, (groups, pooled) in sorted(layout.items()):
        if pooled:
            L.append("  - %s: %d characters (%s)" % (
                ini or "(no initial)", len(pooled),
                " ".join("%s:%s" % (c, ini + f) for c, f in sorted(pooled.items()))))
    L += ["", "### Finals at their keys", "",
          "A final sits at the key whose top-level character carries it (q iu, w an, e e, r uan, "
          "t ong, y ou, u u, i i, o o/uo, p ing, a a, s ao, d ian, f en, g ei, h uai, j ie, "
          "k ua/ia, l iang/uang, ; ui/ei, z ai, x ue, c un, v eng, b ang, n in, m iao), so that "
          "initial key + final key is the keyboard path. For a split final its most used group "
          "takes that key; the other groups take the nearest free key.", "",
          "| file | initial | lines | finals | at their key | finals without their key |",
          "|---|---|---|---|---|---|"]
    for key in pinyin.KEY_ORDER:
        if key == ";":
            continue
        ini = pinyin.KEY_INITIAL[key]
        groups = layout[ini][0]
        finals = sorted({g.final for g in groups if g.final})
        with_key = [f for f in finals if pinyin.MNEMONIC.get(f)]
        at = {g.final for g in groups if g.mnemonic}
        off = [f for f in with_key if f not in at]
        nokey = [f for f in finals if not pinyin.MNEMONIC.get(f)]
        L.append("| new%s.dat | %s | %d | %d | %d of %d | %s |" % (
            key, ini or "-", len(groups), len(finals), len(at), len(with_key),
            ", ".join(off + ["%s (no key)" % f for f in nokey]) or "-"))
    L += ["", "Files new a/o/e.dat all hold the syllables without initial. `new;.dat` holds "
          "Chinese punctuation, each with a board of more symbols on level 2 (bb;<tip>.txt).", ""]
    # Wubi
    two = [c for c in table.standard if len(c) == 2]
    three = [c for c in table.standard if len(c) == 3]
    L += ["## Wubi 86", "",
          "- First files wb<char>.txt: line i = key letter + the character of code "
          "<first letter><letter i>: the standard two-letter short code, else the most used "
          "character whose code starts so. Second files wb<char><letter>.txt the same with three "
          "letters. `z` stands for any key (wbz.txt, wbz<letter>.txt); wbxx.txt, for a first key "
          "that is not a letter, equals wbz.txt.",
          "- A line that would only repeat a character shown elsewhere (a fallback to a shorter "
          "code) instead takes the most used character that no line shows yet among those whose "
          "code starts with the list's letters (filled): the second lists first, then the first "
          "lists; the z lists stay as they are.",
          "- Two-letter lines: %d standard short codes, %d by prefix, %d filled, %d fallback to a "
          "shorter prefix; %d of the table's %d standard two-letter short codes are on their line."
          % (wubi_how["2:short"], wubi_how["2:prefix"], wubi_how["2:filled"],
             wubi_how["2:fallback"], wubi_how["2:short"], len(two)),
          "- Three-letter lines: %d standard three-letter codes, %d by prefix, %d filled, %d "
          "fallback. Standard three-letter codes in the table: %d."
          % (wubi_how["3:short"], wubi_how["3:prefix"], wubi_how["3:filled"],
             wubi_how["3:fallback"], len(three)), ""]
    wubi_chars = set()
    for name in os.listdir(folder):
        if name.startswith("wb") and name.endswith(".txt"):
            wubi_chars.update(l[1:2] for l in read_lines(os.path.join(folder, name))[:27])
    L.append("- GB2312 characters reachable by Wubi within three letters: %d of 6763 (%s)." % (
        len(wubi_chars & data.gbset), pct(len(wubi_chars & data.gbset), 6763)))
    L.append("")
    # phrases
    _, recs = dbf.read(os.path.join(folder, "cz.dbf"))
    words = [r[0].decode("gbk") for r in recs]
    L += ["## Phrase table", "",
          "- cz.dbf: %d phrases (cap %d) of the %d usable words (2-9 GB2312 characters, at most "
          "18 bytes) of pinyin_simp and jieba merged; ordered by usage frequency (mean of the "
          "word's shares of each list's total count); %d begin with 爱."
          % (len(words), phrases.PHRASE_CAP, phrase_total, sum(w.startswith("爱") for w in words)),
          "- Why the cap: the grid lists the phrases of one first character in stored order and "
          "the panel filters the whole table after every entry; %d records keep the file at "
          "%d KB (19 bytes a record), and the association rate below hardly grows with more "
          "words." % (len(words), os.path.getsize(os.path.join(folder, "cz.dbf")) // 1024),
          ""]
    text = corpus_text(corpus)
    if text:
        rates = []
        for cap in (20000, len(words), len(order)):
            h, t = association_rate(text, order[:cap] if cap != len(words) else words, data.gbset)
            rates.append("%d words: %s" % (cap, pct(h, t)))
        L += ["- Association rate on the tuning corpus by table size (see below): "
              + "; ".join(rates) + ".", ""]
    L += fanti_section(folder, fanti_table, text)
    if predict_model is not None:
        L += predict_section(folder, predict_model, data.jieba, text)
    # corpus
    if text:
        occ = collections.Counter(c for c in text if "\u4e00" <= c <= "\u9fff")
        total = sum(occ.values())
        by = collections.Counter()
        for c, n in occ.items():
            by[min(clicks.get(c, 9), 4)] += n
        hits, tot = association_rate(text, words, data.gbset)
        L += ["## On the tuning corpus", "",
              "Running text: %d hanzi (%d distinct) in %s." % (
                  total, len(occ), ", ".join(sorted(n for n in os.listdir(corpus)
                                                   if n.endswith(".txt")))), "",
              "| where | clicks | share of hanzi |", "|---|---|---|",
              "| top level | 1 | %s |" % pct(by[1], total),
              "| head of a level-1 group | 2 | %s |" % pct(by[2], total),
              "| level 2 | 3 | %s |" % pct(by[3], total),
              "| not on the grid | - | %s |" % pct(by[4], total), "",
              "Mean clicks per hanzi on the grid: %.2f." % (
                  sum(k * by[k] for k in (1, 2, 3)) / max(1, by[1] + by[2] + by[3])),
              "",
              "Phrase association: after %s of the hanzi that another hanzi follows, the text "
              "that follows begins with one of the first 27 phrases the grid lists." % pct(hits, tot),
              ""]
    # sizes
    files = sorted(os.listdir(folder))
    total_bytes = sum(os.path.getsize(os.path.join(folder, n)) for n in files)
    kinds = collections.Counter()
    for n in files:
        kinds["level-1" if n.startswith("new") else "level-2" if n.startswith("bb")
              else "wubi list" if n.startswith("wb") and n.endswith(".txt")
              else "key picture" if n.endswith(".bmp") else "other"] += 1
    L += ["## Sizes", "",
          "- %d files, %d KB in all: %s." % (
              len(files), total_bytes // 1024,
              ", ".join("%d %s" % (v, k) for k, v in sorted(kinds.items()))),
          "- cz.dbf %d bytes, %s %d bytes, %s %d bytes, readme.swf %d bytes." % (
              os.path.getsize(os.path.join(folder, "cz.dbf")), fanti.FILE_NAME,
              os.path.getsize(os.path.join(folder, fanti.FILE_NAME)), predict.FILE_NAME,
              os.path.getsize(os.path.join(folder, predict.FILE_NAME)),
              os.path.getsize(os.path.join(folder, "readme.swf"))), ""]
    return "\n".join(L)

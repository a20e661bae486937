"""Unit tests of the generator's logic on small fixtures."""
import collections
import math
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import banner     # noqa: E402
import dbf        # noqa: E402
import fanti      # noqa: E402
import hanzi      # noqa: E402
import phrases    # noqa: E402
import pinyin     # noqa: E402
import predict    # noqa: E402
import sources    # noqa: E402
import textfile   # noqa: E402
import wubi       # noqa: E402

RIME_HEAD = "---\nname: t\n...\n"


def write_tmp(text, suffix=".txt"):
    fd, path = tempfile.mkstemp(suffix=suffix)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class ReadingTests(unittest.TestCase):
    def test_toneless_and_syllable_split(self):
        for marked, plain in [("lǘ", "lv"), ("zhuó", "zhuo"), ("ā", "a"), ("nǚ", "nv"),
                              ("Ér", "er")]:
            self.assertEqual(hanzi.toneless(marked), plain)
        for syl, parts in [("zhuang", ("zh", "uang")), ("a", ("", "a")), ("ng", ("", "ng")),
                           ("er", ("", "er")), ("yue", ("y", "ue")), ("shi", ("sh", "i")),
                           ("n", ("", "n")), ("nv", ("n", "v")), ("hm", ("h", "m"))]:
            self.assertEqual(pinyin.split_syllable(syl), parts)

    def test_stroke_table_supplement_wins_over_main(self):
        path = write_tmp(RIME_HEAD + "艾\tshh\n丁\ths\n〇\tz\n艾\thsp\n")
        try:
            self.assertEqual(hanzi.first_strokes(path), {"艾": "h", "丁": "h", "〇": "z"})
        finally:
            os.remove(path)

    def test_gb2312_set(self):
        gb = hanzi.gb2312_chars()
        self.assertEqual(len(gb), 6763)
        self.assertEqual((gb[0], gb[-1]), ("啊", "齄"))


def chars(n, start=0x4E00):
    return [chr(start + i) for i in range(n)]


class GroupingTests(unittest.TestCase):
    def test_pack_by_class_fewest_groups_cut_at_class_boundaries(self):
        cs = chars(60)
        # 20 h, 20 s, 20 p: three groups of exactly one class each
        stroke = {c: "hsp"[i // 20] for i, c in enumerate(cs)}
        freq = {c: 100 - i for i, c in enumerate(cs)}
        out = pinyin.pack_by_class(cs, stroke, freq.get)
        self.assertEqual([cls for cls, _ in out], ["h", "s", "p"])
        self.assertEqual(sorted(c for _, g in out for c in g), sorted(cs))
        for _, g in out:
            self.assertEqual(g, sorted(g, key=lambda c: -freq[c]))

    def test_pack_by_class_splits_a_class_too_big(self):
        cs = chars(56)
        stroke = {c: "h" if i < 50 else "z" for i, c in enumerate(cs)}
        out = pinyin.pack_by_class(cs, stroke, lambda c: -ord(c))
        self.assertEqual(len(out), 3)
        self.assertTrue(all(len(g) <= 27 for _, g in out))
        self.assertEqual(sum(len(g) for _, g in out), 56)

    def test_initial_with_too_many_finals_uses_rare_pool(self):
        finals = {}
        stroke, freq = {}, {}
        base = 0x4E00
        for k in range(30):            # 30 finals, 3 characters each
            f = "f%02d" % k
            cs = chars(3, base)
            base += 3
            finals[f] = cs
            for i, c in enumerate(cs):
                stroke[c] = "h"
                freq[(c, f)] = (k + 1) * 10 - i
        groups, pooled = pinyin.groups_for_initial(finals, stroke, lambda c, f: freq[(c, f)])
        self.assertLessEqual(len(groups), 27)
        got = [c for g in groups for c in g.chars]
        self.assertEqual(sorted(got), sorted(c for cs in finals.values() for c in cs))
        pool = [g for g in groups if g.final == ""]
        self.assertTrue(pool and pool[0].tip == "x")
        # the least used finals went to the pool
        self.assertIn("f00", pooled.values())
        self.assertNotIn("f29", pooled.values())

    def test_placement_prefers_the_key_of_the_final(self):
        g_ei = pinyin.Group("ei", "", ["为"])
        g_u1 = pinyin.Group("u", "hs", ["无"])
        g_u2 = pinyin.Group("u", "pdz", ["五"])
        g_er = pinyin.Group("er", "", ["?"])
        top = {";": "wei", "g": "gei"}
        freq = {"为": 9, "无": 5, "五": 8, "?": 1}
        pinyin.place_groups("w", [g_ei, g_u1, g_u2, g_er], top, lambda c, f: freq[c])
        self.assertEqual(g_ei.key, ";")            # wei is the top-level 为
        self.assertEqual(g_u2.key, "u")            # the group of the most used character
        self.assertNotEqual(g_u1.key, "u")
        self.assertTrue(g_ei.mnemonic and g_u2.mnemonic and not g_u1.mnemonic)
        self.assertEqual(len({g.key for g in (g_ei, g_u1, g_u2, g_er)}), 4)
        lines = pinyin.level1_lines([g_ei, g_u1, g_u2, g_er])
        self.assertEqual(len(lines), 27)
        self.assertEqual(lines[pinyin.KEY_ORDER.index(";")], "为ei")

    def test_repeated_tips_are_numbered(self):
        gs = [pinyin.Group("i", "h", ["a"]), pinyin.Group("i", "h", ["b"]),
              pinyin.Group("i", "s", ["c"])]
        self.assertEqual([g.tip for g in pinyin.unique_tips(gs)], ["i-h", "i-h2", "i-s"])


class WubiTests(unittest.TestCase):
    def setUp(self):
        body = ("工\ta\t100\n工\taaaa\t50\n式\taa\t90\n式\taaad\t10\n"
                "节\tab\t80\n节\tabj\t80\n芭\tacb\t5\n芭\tacbe\t1\n东\taii\t3\n"
                "人\tw\t1\n人\tww\t7\n人\twwww\t1\n")
        self.path = write_tmp(RIME_HEAD + body, ".yaml")
        freq = {"工": 50, "式": 40, "节": 30, "芭": 5, "东": 60, "人": 70}
        self.t = wubi.WubiTable(self.path, set(freq), freq)

    def tearDown(self):
        os.remove(self.path)

    def test_short_code_prefix_wildcard_fallback(self):
        cases = [("aa", ("式", "short")),       # standard two-letter short code
                 ("ac", ("芭", "prefix")),      # no short code: most used with that prefix
                 ("ai", ("东", "prefix")),
                 ("zc", ("芭", "prefix")),      # z matches any first key
                 ("za", ("工", "prefix")),
                 ("aq", ("东", "fallback")),    # nothing starts aq: back to a
                 ("abj", ("节", "short")),
                 ("ww", ("人", "short"))]
        for pattern, want in cases:
            with self.subTest(pattern=pattern):
                self.assertEqual(self.t.best(pattern), want)


class WubiFillTests(unittest.TestCase):
    def test_fallback_lines_take_unshown_characters_of_their_prefix(self):
        class Table:
            by_freq = ["甲", "乙", "丙", "丁", "戊"]
            full = {"甲": "aab", "乙": "abc", "丙": "abd", "丁": "abe", "戊": "qqq"}
        # 工 is the first-level character of a: its list b is the list of prefix ab
        names = ["wb工.txt"] + ["wb工%s.txt" % l for l in wubi.FIRST_LETTERS]
        files = {n: [l + "甲" for l in wubi.FIRST_LETTERS] for n in names}
        marks = {n: ["short"] * 26 for n in names}
        ab = "wb工b.txt"
        files[ab][0], marks[ab][0] = "q乙", "fallback"    # 乙 shown here only: kept
        files[ab][1], marks[ab][1] = "w甲", "fallback"    # 甲 shown elsewhere: free
        files[ab][2], marks[ab][2] = "e甲", "fallback"
        files[ab][3], marks[ab][3] = "r甲", "prefix"      # not a fallback: kept
        for c in wubi.FIRST_CHARS:
            if c != "工":
                files["wb%s.txt" % c] = []
                marks["wb%s.txt" % c] = []
                for l in wubi.FIRST_LETTERS:
                    files["wb%s%s.txt" % (c, l)], marks["wb%s%s.txt" % (c, l)] = [], []
        how = collections.Counter({"3:fallback": 3})
        wubi.fill_free_lines(Table, files, marks, how)
        # the most used unshown characters of prefix ab, in order; 戊 (qqq) is no candidate
        self.assertEqual(files[ab][:4], ["q乙", "w丙", "e丁", "r甲"])
        self.assertEqual(marks[ab][:4], ["fallback", "filled", "filled", "prefix"])
        self.assertEqual((how["3:fallback"], how["3:filled"]), (1, 2))


class DbfTests(unittest.TestCase):
    def test_round_trip_and_header(self):
        fd, path = tempfile.mkstemp(suffix=".dbf")
        os.close(fd)
        try:
            recs = [("爱心".encode("gbk"),), ("一".encode("gbk") * 9,), (b"ab",)]
            dbf.write(path, [("CIZU", 18)], recs)
            with open(path, "rb") as f:
                data = f.read()
            self.assertEqual(data[0], 0x03)
            self.assertEqual(struct.unpack("<IHH", data[4:12]), (3, 65, 19))
            self.assertEqual(len(data), 65 + 3 * 19 + 1)
            self.assertEqual(data[-1:], b"\x1a")
            self.assertEqual(data[32:36], b"CIZU")
            fields, got = dbf.read(path)
            self.assertEqual(fields, [("CIZU", 18)])
            self.assertEqual(got, recs)
            with self.assertRaises(ValueError):
                dbf.write(path, [("CIZU", 18)], [("一".encode("gbk") * 10,)])
        finally:
            os.remove(path)


class SmallFileTests(unittest.TestCase):
    def test_read_lines_accepts_every_line_end(self):
        path = write_tmp("")
        try:
            with open(path, "wb") as f:
                f.write("一\r\n二\r三\n\r\n四".encode("gbk"))
            self.assertEqual(textfile.read_lines(path), ["一", "二", "三", "", "四"])
            textfile.write_lines(path, ["甲", ""])
            with open(path, "rb") as f:
                self.assertEqual(f.read(), "甲\r\n\r\n".encode("gbk"))
        finally:
            os.remove(path)

    def test_banner_marker_reading(self):
        movie = banner.movie()
        self.assertEqual(banner.marker_of(movie), banner.BANNER_MARKER)
        self.assertEqual(banner.marker_of(movie[:banner.MARKER_OFFSET + 2]), b"")
        padded = movie[:banner.MARKER_OFFSET] + b" MS\0"
        self.assertEqual(banner.marker_of(padded), b"MS")

    def test_phrase_cap_keeps_a_word_of_the_sentinel(self):
        order = ["一个", "我们", "没有", "爱情", "爱心"]
        self.assertEqual(phrases.select(order, cap=3), ["一个", "我们", "爱情"])
        self.assertEqual(phrases.select(order, cap=5), order)
        gb = set("一个我们")
        self.assertTrue(phrases.usable("一个", gb))
        self.assertFalse(phrases.usable("一", gb))
        self.assertFalse(phrases.usable("一个a", gb))
        self.assertFalse(phrases.usable("一" * 10, gb | {"一"}))


class FantiBuildTests(unittest.TestCase):
    """The table from a fixture with a stand-in for the opencc tool."""

    CONVERSIONS = {"发": "發", "后": "後", "一": "一", "啊": "啊", "着": "著", "鹮": "䴉",
                   "头发": "頭髮", "发展": "發展", "发展中": "發展中", "皇后": "皇后",
                   "朱鹮": "朱䴉", "长长": "長", "一啊": "一啊"}

    def convert(self, keys):
        self.asked.append(list(keys))
        return [self.CONVERSIONS[k] for k in keys]

    def setUp(self):
        self.asked = []
        self.t = fanti.build(
            "一发啊后着鹮",
            [("ST", ["发展中", "皇后", "复𫗧", "乔治．布希", "朱鹮", "长长", "发", "头发"]),
             ("cz", ["发展", "皇后", "一啊", "头发"])],
            self.convert)

    def test_entries_filtered_and_sorted_by_gbk_bytes(self):
        # 啊 (B0A1) sorts before 一 (D2BB) though U+554A > U+4E00; a key before its extensions
        self.assertEqual(self.t.entries, [("发", "發"), ("发展", "發展"), ("发展中", "發展中"),
                                          ("后", "後"), ("皇后", "皇后"), ("头发", "頭髮"),
                                          ("一啊", "一啊"), ("着", "著")])
        keys = [s.encode("gbk") for s, _ in self.t.entries]
        self.assertEqual(keys, sorted(keys))
        # one batch; keys that cannot be in the table are never sent
        self.assertEqual(len(self.asked), 1)
        self.assertNotIn("复𫗧", self.asked[0])
        self.assertNotIn("乔治．布希", self.asked[0])
        self.assertEqual(self.t.origin["发展"], "cz")
        self.assertEqual(self.t.origin["皇后"], "ST")

    def test_drops_are_counted_with_their_reason(self):
        self.assertEqual(sorted(self.t.dropped), sorted([
            ("chars", fanti.DROP_TRADITIONAL_NOT_GBK, "鹮", "䴉"),
            ("ST", fanti.DROP_SIMPLIFIED_NOT_GBK, "复𫗧", None),
            ("ST", fanti.DROP_NOT_HANZI, "乔治．布希", None),
            ("ST", fanti.DROP_TRADITIONAL_NOT_GBK, "朱鹮", "朱䴉"),
            ("ST", fanti.DROP_LENGTH, "长长", "長")]))
        c = self.t.counts
        self.assertEqual((c[("chars", "tried")], c[("chars", "changed")], c[("chars", "kept")]),
                         (6, 4, 3))
        self.assertEqual((c[("ST", "tried")], c[("ST", "kept")]), (7, 3))
        self.assertEqual((c[("cz", "tried")], c[("cz", "listed before")], c[("cz", "kept")]),
                         (2, 2, 2))

    def test_write_and_read_back(self):
        data = fanti.encode(self.t.entries)
        self.assertTrue(data.startswith(b"ziziz-fanti 1 8\n"))
        self.assertIn("发展\t發展\n".encode("gbk"), data)
        self.assertEqual(fanti.decode(data), self.t.entries)

    def test_damaged_files_are_refused(self):
        good = fanti.encode([("发", "發"), ("头发", "頭髮")])
        line = lambda s: s.encode("gbk")   # noqa: E731
        cases = {
            "count": good.replace(b" 2\n", b" 3\n", 1),
            "magic": good.replace(b"ziziz-fanti", b"ziziz-fantl", 1),
            "version": good.replace(b" 1 ", b" 2 ", 1),
            "no final LF": good[:-1],
            "CR LF": good.replace(b"\n", b"\r\n"),
            "order": b"ziziz-fanti 1 2\n" + line("头发\t頭髮\n发\t發\n"),
            "repeated key": b"ziziz-fanti 1 2\n" + line("发\t發\n发\t髮\n"),
            "one column": b"ziziz-fanti 1 1\n" + line("发發\n"),
            "lengths": b"ziziz-fanti 1 1\n" + line("头发\t頭\n"),
            "not GBK": b"ziziz-fanti 1 1\n" + b"\x81\x20\t" + line("發\n"),
            "unchanged character": b"ziziz-fanti 1 1\n" + line("一\t一\n"),
            "ASCII": b"ziziz-fanti 1 1\nab\tcd\n",
        }
        self.assertEqual(len(fanti.decode(good)), 2)
        for why, data in cases.items():
            with self.subTest(why=why):
                with self.assertRaises(fanti.FantiError):
                    fanti.decode(data)

    def test_longest_match_from_the_left(self):
        convert = fanti.converter([("发", "發"), ("头发", "頭髮"), ("发展", "發展"),
                                   ("皇后", "皇后"), ("后", "後"), ("以后", "以後")])
        cases = [("皇后的头发展", "皇后的頭髮展"),      # 头发 is taken before 发展
                 ("以后发", "以後發"), ("", ""), ("abc后", "abc後")]
        for simp, trad in cases:
            self.assertEqual(convert(simp), trad)


class OpenCCTests(unittest.TestCase):
    """The installed tool (check.sh installs it at the pinned version)."""

    def test_batch_keeps_one_key_a_line(self):
        keys = ["台风", "台", "风", "里面", "头发", "信息"]
        self.assertEqual(fanti.s2tw(keys), ["颱風", "臺", "風", "裡面", "頭髮", "信息"])
        with self.assertRaises(fanti.FantiError):
            fanti.s2tw(["台\n风"])

    def test_pinned_version_is_required(self):
        pinned = {p: v for p, (v, _l, _w) in sources.INSTALLED.items()}
        sources.check_installed(pinned.get)
        for wrong in ({**pinned, "opencc": "1.1.7-1"}, {**pinned, "libopencc-data": None}):
            with self.subTest(wrong=wrong):
                with self.assertRaises(sources.SourceError) as e:
                    sources.check_installed(wrong.get)
                self.assertIn("apt-get install -y " + " ".join(sources.apt_pins()), str(e.exception))
        self.assertIn("opencc=" + sources.OPENCC_VERSION, sources.apt_pins())
        sources.check_installed()      # the tool the tests above ran is the pinned one


class PredictBuildTests(unittest.TestCase):
    """The next-word table from a fixture, with a stand-in for OpenCC's t2s."""

    def setUp(self):
        pairs = [("中华", "人民", -4.05), ("中华", "民族", -4.5), ("中华", "文化", -4.5),
                 ("中华", "經濟", -3.0), ("我们", "的", -4.2), ("我们", "的", -5.0),
                 ("a", "的", -4.0), ("经济", "发展", -4.3)]
        vocabulary = ["中华", "人民", "民族", "文化", "經濟", "我们", "的", "经济", "发展", "鲲鹏", "<s>"]
        counts = {"的": 900, "我们": 90, "中华": 9, "经济": 1}
        self.m = predict.build(pairs, vocabulary, counts,
                               lambda words: [w.replace("經濟", "经济") for w in words])

    def test_words_filtered_and_successors_ordered_by_cost_then_bytes(self):
        words = [w for w, _ in self.m.words]
        self.assertEqual(words, sorted(words, key=lambda w: w.encode("gbk")))
        self.assertNotIn("經濟", words)          # changed by t2s
        self.assertNotIn("<s>", words)
        self.assertIn("鲲鹏", words)              # a word of the vocabulary without pairs
        # 民族 (C3F1) before 文化 (CEC4) at the same cost; the pair with 經濟 is gone
        self.assertEqual(self.m.successors["中华"], [("人民", 81), ("民族", 90), ("文化", 90)])
        self.assertEqual(self.m.successors["我们"], [("的", 84)])   # the better of two scores
        self.assertEqual(self.m.counts[predict.DROP_NOT_SIMPLIFIED], 1)
        self.assertEqual(self.m.counts["pairs dropped with a word"], 2)

    def test_unigram_costs_from_counts(self):
        cost = dict(self.m.words)
        self.assertEqual(cost["的"], predict.cost(math.log10(900 / 1000)))
        self.assertLess(cost["的"], cost["我们"])
        self.assertLess(cost["我们"], cost["经济"])
        self.assertEqual(cost["鲲鹏"], predict.NO_COST)

    def test_encode_and_decode_round_trip_and_refuse_damage(self):
        data = predict.encode(self.m)
        words, successors = predict.decode(data)
        self.assertEqual(words, self.m.words)
        self.assertEqual(successors, self.m.successors)
        for bad in (data[:-1], b"X" + data[1:], data[:8] + b"\x02" + data[9:], data[:30]):
            with self.assertRaises(predict.PredictError):
                predict.decode(bad)
        guess = predict.predictor(successors)
        self.assertEqual(guess("热爱中华", 2), ["人民", "民族"])
        self.assertEqual(guess("我们的", 2), [])

    def test_candidate_pairs_of_the_full_model(self):
        # Context words: those with known next words, and those common enough (发展 is not); after
        # each its known next words of the vocabulary (鲲鹏 is none), the commonest word and the
        # second part of a compound that begins with it (中国共产党); grouped by context word.
        vocabulary = ["中国", "共产党", "人民", "的", "经济", "发展", "中华"]
        known = [("中国", "人民"), ("中国", "鲲鹏"), ("经济", "发展")]
        counts = {"的": 900, "中华": 40, "人民": 50, "中国共产党": 5, "发展": 10}
        self.assertEqual(predict.candidate_pairs(vocabulary, known, counts, frequent=1, min_count=30),
                         [("中华", "的"), ("中国", "人民"), ("中国", "共产党"), ("中国", "的"),
                          ("人民", "的"), ("的", "的"), ("经济", "发展"), ("经济", "的")])
        self.assertEqual(predict.candidate_pairs(vocabulary, known, counts, frequent=0, min_count=30),
                         [("中国", "人民"), ("中国", "共产党"), ("经济", "发展")])


if __name__ == "__main__":
    unittest.main()

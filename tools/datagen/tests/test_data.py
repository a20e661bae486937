"""Format checks of every file of the data folder (DATAGEN_DATA, default data/)."""
import collections
import os
import re
import struct
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import banner     # noqa: E402
import dbf        # noqa: E402
import fanti      # noqa: E402
import predict    # noqa: E402
import hanzi      # noqa: E402
import pinyin     # noqa: E402
import report     # noqa: E402
import wubi       # noqa: E402
from textfile import read_lines   # noqa: E402

DATA = os.environ.get("DATAGEN_DATA") or os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(HERE))), "data")
GB = set(hanzi.gb2312_chars())


def path(name):
    return os.path.join(DATA, name)


def gbk_char(s):
    return len(s) == 1 and len(s.encode("gbk")) == 2


class TextFileTests(unittest.TestCase):
    def test_every_text_file_is_gbk_with_crlf(self):
        # fanti.dat has LF line ends and predict.dat is binary (their own formats, checked below)
        names = [n for n in os.listdir(DATA) if n.endswith((".txt", ".dat"))
                 and n not in (fanti.FILE_NAME, predict.FILE_NAME)]
        self.assertGreater(len(names), 1000)
        for n in names:
            with open(path(n), "rb") as f:
                raw = f.read()
            with self.subTest(file=n):
                raw.decode("gbk")
                self.assertTrue(raw.endswith(b"\r\n"))
                self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
                self.assertEqual(raw.count(b"\r"), raw.count(b"\r\n"))

    def test_user_lists(self):
        top = read_lines(path("user5.txt"))
        self.assertEqual(top, [k + c for k, c in zip(pinyin.KEY_ORDER, "求万了软同有出是我平阿嫂电分给怀姐夸两为在学村正帮您妙")])
        self.assertEqual(read_lines(path("user0.txt"))[:3], ["天", "不", "分"])
        self.assertEqual(read_lines(path("user1.txt"))[8], "爱")
        self.assertEqual(len(read_lines(path("user2.txt"))), 24)
        self.assertEqual(read_lines(path("user3.txt"))[-2:], ["<>", "/?"])
        self.assertEqual(read_lines(path("user4.txt"))[-3:], ["=_", "22", "33"])

    def test_sentence_list_markers(self):
        lines = read_lines(path("email.txt"))
        self.assertIn("[--临时信息区--]", lines)
        self.assertIn("[--保存信息区--]", lines)
        self.assertGreater(len(lines), 3)


class GridTests(unittest.TestCase):
    def test_level_files_and_their_syllable_files(self):
        referenced = set()
        for key in pinyin.KEY_ORDER:
            ini = pinyin.KEY_INITIAL[key]
            lines = read_lines(path("new%s.dat" % key))
            with self.subTest(key=key):
                self.assertEqual(len(lines), 27)
                for line in lines:
                    if not line:
                        continue
                    head, tip = line[:1], line[1:]
                    self.assertTrue(gbk_char(head), line)
                    self.assertRegex(tip, r"^[a-z]+(-[hspdzx0-9]+)?$")
                    name = "bb%s%s.txt" % (ini, tip)
                    chars = read_lines(path(name))
                    referenced.add(name)
                    self.assertTrue(1 <= len(chars) <= 27, name)
                    self.assertTrue(all(gbk_char(c) for c in chars), name)
                    if key != ";":      # a symbol board serves several punctuation keys
                        self.assertEqual(chars[0], head, name)
                    self.assertEqual(len(set(chars)), len(chars), name)
        on_disk = {n for n in os.listdir(DATA) if n.startswith("bb")}
        self.assertEqual(on_disk, referenced)

    def test_punctuation_key(self):
        lines = read_lines(path("new;.dat"))
        self.assertEqual([l[:1] for l in lines[:7]], list("，。、；：？！"))
        self.assertIn("，", read_lines(path("bb;%s.txt" % lines[0][1:])))

    def test_finals_sit_at_their_keys(self):
        # q then a given final's key is the keyboard path: spot checks on the real files
        cases = [("q", "q", "iu"), ("d", "d", "ian"), ("i", "i", "i"), ("v", "t", "ong"),
                 ("w", ";", "ei"), ("x", "x", "ue"), ("a", "w", "an"), ("b", "b", "ang")]
        for key, final_key, final in cases:
            with self.subTest(key=key, final=final):
                line = read_lines(path("new%s.dat" % key))[pinyin.KEY_ORDER.index(final_key)]
                self.assertEqual(line[1:].split("-")[0], final)

    def test_every_gb2312_character_within_three_clicks(self):
        clicks, _ = report.grid_paths(DATA)
        missing = [c for c in sorted(GB) if clicks.get(c, 9) > 3]
        self.assertEqual(missing, [])
        self.assertEqual(clicks["一"], 2)


class WubiFileTests(unittest.TestCase):
    def test_lists(self):
        names = ["wb%s.txt" % c for c in wubi.FIRST_CHARS]
        names += ["wb%s%s.txt" % (c, l) for c in wubi.FIRST_CHARS for l in wubi.FIRST_LETTERS]
        names.append("wbxx.txt")
        on_disk = {n for n in os.listdir(DATA) if n.startswith("wb") and n.endswith(".txt")}
        self.assertEqual(on_disk, set(names))
        for n in names:
            lines = read_lines(path(n))
            with self.subTest(file=n):
                self.assertEqual([l[:1] for l in lines], wubi.FIRST_LETTERS)
                self.assertTrue(all(len(l) == 2 and l[1] in GB for l in lines))
        # standard two-letter short codes on their lines: gg 五, aa 式
        self.assertEqual(read_lines(path("wb一.txt"))[wubi.FIRST_LETTERS.index("g")], "g五")
        self.assertEqual(read_lines(path("wb工.txt"))[wubi.FIRST_LETTERS.index("a")], "a式")

    def test_key_pictures(self):
        for letter in "abcdefghijklmnopqrstuvwxyz":
            with open(path("wb-%s.bmp" % letter), "rb") as f:
                data = f.read()
            with self.subTest(letter=letter):
                self.assertEqual(data[:2], b"BM")
                size, = struct.unpack("<I", data[2:6])
                self.assertEqual(size, len(data))
                w, h = struct.unpack("<ii", data[18:26])
                self.assertEqual((w, abs(h)), (65, 72))


class BannerTests(unittest.TestCase):
    def test_movie_structure_and_marker(self):
        with open(path("readme.swf"), "rb") as f:
            data = f.read()
        self.assertEqual(data[:3], b"FWS")
        self.assertEqual(struct.unpack("<I", data[4:8])[0], len(data))
        nbits = data[8] >> 3
        pos = 8 + (5 + 4 * nbits + 7) // 8 + 4
        codes = []
        while pos < len(data):
            hdr, = struct.unpack("<H", data[pos:pos + 2])
            code, ln = hdr >> 6, hdr & 0x3F
            pos += 2
            if ln == 0x3F:
                ln, = struct.unpack("<I", data[pos:pos + 4])
                pos += 4
            codes.append(code)
            pos += ln
            if code == 0:
                break
        self.assertEqual(pos, len(data))
        self.assertEqual(codes[0], 69)
        self.assertEqual(codes[-2:], [1, 0])
        self.assertEqual(data[banner.MARKER_OFFSET:banner.MARKER_OFFSET + 4],
                         banner.BANNER_MARKER + b"\0")


class PhraseTableTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fields, recs = dbf.read(path("cz.dbf"))
        cls.words = [r[0].decode("gbk") for r in recs]

    def test_records(self):
        self.assertEqual(self.fields, [("CIZU", 18)])
        self.assertGreater(len(self.words), 10000)
        self.assertEqual(len(set(self.words)), len(self.words))
        for w in self.words:
            self.assertTrue(len(w) >= 2 and all(c in GB for c in w), w)
            self.assertLessEqual(len(w.encode("gbk")), 18)
        self.assertTrue(any(w.startswith("爱") for w in self.words))
        self.assertLess(self.words.index("我们"), self.words.index("爱情"))

    def test_dbfread_reads_the_same(self):
        import dbfread
        table = dbfread.DBF(path("cz.dbf"), char_decode_errors="strict")
        self.assertEqual(table.encoding, "cp936")
        self.assertEqual([f.name for f in table.fields], ["CIZU"])
        self.assertEqual([r["CIZU"] for r in table], self.words)

    def test_dbfdump_reads_the_same(self):
        out = subprocess.run(["dbfdump", path("cz.dbf")], stdout=subprocess.PIPE,
                             check=True).stdout
        lines = out.split(b"\n")
        self.assertEqual(lines[0].strip(), b"CIZU")
        got = [l.rstrip(b" \r").decode("gbk") for l in lines[1:] if l.strip()]
        self.assertEqual(got, self.words)


class HelpPageTests(unittest.TestCase):
    """The help page opens offline and teaches click sequences that work on this data."""

    @classmethod
    def setUpClass(cls):
        import helppage
        with open(path(helppage.FILE_NAME), encoding="utf-8") as f:
            cls.page = f.read()

    def test_self_contained_without_script(self):
        self.assertNotIn("<script", self.page.lower())
        self.assertNotRegex(self.page, r"""(src|href)=["'](?!#|data:)""")
        self.assertIn('<meta charset="utf-8">', self.page)
        self.assertIn("data:image/png;base64,", self.page)
        for heading in ("面板各部分", "键盘口诀", "五笔", "词组", "句子", "英文和符号", "遥控编辑", "托盘图标"):
            self.assertIn(heading, self.page)
        for heading in ("繁体输出", "预测和学习", "悬停点击", "大小", "设置文件"):
            self.assertIn(">%s</h2>" % heading, self.page)
        # Each section of the features beyond the first panel shows its picture.
        for section in ("traditional", "predict", "dwell", "size", "settings"):
            body = self.page.split('<h2 id="%s">' % section, 1)[1].split("<h2", 1)[0]
            self.assertIn('<img class="shot"', body, section)

    def test_worked_examples_hold_on_the_data(self):
        order = "qwertyuiop" + "asdfghjkl;" + "zxcvbnm"
        initial = {"i": "sh", "u": "ch", "v": "zh", "a": "", "o": "", "e": ""}
        key = r'<span class="k">(.)</span>'
        three = re.findall("右键点 %s（.）.*?右键点 %s 位置上的“(.)”（([^）]*)）.*?再点 %s 键上的 <b>(.)</b>"
                           % (key, key, key), self.page)
        two = re.findall("右键点 %s（.）.*?再左键点 %s 位置上的“(.)”" % (key, key), self.page)
        self.assertGreaterEqual(len(three), 2)
        self.assertGreaterEqual(len(two), 2)
        for k1, k2, shown, tip, k3, char in three:
            level1 = read_lines(path("new%s.dat" % k1))
            self.assertEqual(level1[order.index(k2)], shown + tip)
            level2 = read_lines(path("bb%s%s.txt" % (initial.get(k1, k1), tip)))
            self.assertEqual(level2[order.index(k3)], char)
        for k1, k2, char in two:
            self.assertEqual(read_lines(path("new%s.dat" % k1))[order.index(k2)][0], char)


# One double-byte GBK character, as bytes.
GBK_CHAR = rb"(?:[\x81-\xfe][\x40-\x7e\x80-\xfe])"


class FantiTableTests(unittest.TestCase):
    """fanti.dat: the shape every reader relies on, and the conversions that matter."""

    @classmethod
    def setUpClass(cls):
        with open(path(fanti.FILE_NAME), "rb") as f:
            cls.raw = f.read()
        cls.table = dict(fanti.read(path(fanti.FILE_NAME)))

    def test_header_count_and_line_shape(self):
        m = re.match(rb"ziziz-fanti 1 ([1-9][0-9]*)\n", self.raw)
        self.assertIsNotNone(m)
        self.assertNotIn(b"\r", self.raw)
        self.assertTrue(self.raw.endswith(b"\n"))
        lines = self.raw[m.end():-1].split(b"\n")
        self.assertEqual(int(m.group(1)), len(lines))
        shape = re.compile(rb"(%s+)\t(%s+)" % (GBK_CHAR, GBK_CHAR))
        keys = []
        for line in lines:
            got = shape.fullmatch(line)
            self.assertIsNotNone(got, line)
            simp, trad = got.group(1).decode("gbk"), got.group(2).decode("gbk")
            self.assertEqual(len(simp), len(trad), line.decode("gbk"))
            self.assertTrue(all(fanti.is_gbk_hanzi(c) for c in simp + trad), line.decode("gbk"))
            if len(simp) == 1:
                self.assertNotEqual(simp, trad)
            keys.append(got.group(1))
        # strictly increasing as unsigned bytes: sorted and unique
        self.assertTrue(all(a < b for a, b in zip(keys, keys[1:])))
        self.assertEqual(len(self.table), len(lines))

    def test_size_and_what_it_holds(self):
        singles = [k for k in self.table if len(k) == 1]
        self.assertGreater(len(singles), 2500)
        self.assertGreater(len(self.table) - len(singles), 90000)
        _, recs = dbf.read(path("cz.dbf"))
        missing = [r[0].decode("gbk") for r in recs if r[0].decode("gbk") not in self.table]
        self.assertEqual(missing, [])

    def test_known_conversions(self):
        # s2tw with the Taiwan forms: 裡 (not 裏), 臺 (not 台); phrases that convert to
        # themselves are there to win the longest match (皇后, 信息)
        cases = {"头发": "頭髮", "发展": "發展", "以后": "以後", "皇后": "皇后", "干净": "乾淨",
                 "干部": "幹部", "里面": "裡面", "台风": "颱風", "台湾": "臺灣", "信息": "信息",
                 "软件": "軟件", "联系": "聯繫", "关系": "關係", "什么": "什麼",
                 "发": "發", "后": "後", "干": "幹", "里": "裡", "台": "臺", "着": "著", "几": "幾"}
        for simp, trad in cases.items():
            with self.subTest(simp=simp):
                self.assertEqual(self.table.get(simp), trad)
        for same in "的一面系只":
            self.assertNotIn(same, self.table)

    def test_longest_match_over_the_file(self):
        convert = fanti.converter(self.table.items())
        cases = [("皇后的头发以后会干净", "皇后的頭髮以後會乾淨"),
                 ("台湾的台风来了", "臺灣的颱風來了"),
                 ("我们的干部在里面发展经济", "我們的幹部在裡面發展經濟"),
                 ("面条在锅里，着急也没用", "麵條在鍋裡，著急也沒用"),
                 ("这个软件的信息系统", "這個軟件的信息系統")]
        for simp, trad in cases:
            self.assertEqual(convert(simp), trad)


class PredictTableTests(unittest.TestCase):
    """predict.dat: the layout the panel's reader relies on, and predictions that matter."""

    @classmethod
    def setUpClass(cls):
        with open(path(predict.FILE_NAME), "rb") as f:
            cls.raw = f.read()
        cls.words, cls.successors = predict.decode(cls.raw)

    def test_layout(self):
        head = predict.HEADER.unpack_from(self.raw)
        self.assertEqual(head[:2], (b"ZZPREDCT", 1))
        n_words, index_at, strings_at, strings_size, succ_at, n_succ, size = head[2:]
        self.assertEqual((index_at, succ_at, strings_at, size),
                         (predict.HEADER.size, index_at + 12 * n_words, succ_at + 4 * n_succ,
                          len(self.raw)))
        self.assertEqual(strings_at + strings_size, len(self.raw))
        self.assertLess(len(self.raw), 10 * 1024 * 1024)
        for w, _ in self.words:
            self.assertTrue(all(fanti.is_gbk_hanzi(c) for c in w), w)
        for w, nexts in self.successors.items():
            costs = [c for _, c in nexts]
            self.assertEqual(costs, sorted(costs), w)
            self.assertLessEqual(len(nexts), predict.MAX_SUCCESSORS)

    def test_size_and_known_predictions(self):
        self.assertGreater(len(self.words), 100000)
        self.assertGreater(len(self.successors), 50000)
        first = {w: [x for x, _ in n[:5]] for w, n in self.successors.items()}
        self.assertIn("人民", first["中华"])
        self.assertIn("的", first["我们"])
        self.assertIn("发展", first["经济"])
        score = dict(self.words)
        self.assertLess(score["的"], score["我们"])
        self.assertLess(score["我们"], score["中华"])
        for traditional in ("經濟", "們"):
            self.assertNotIn(traditional, score)


if __name__ == "__main__":
    unittest.main()

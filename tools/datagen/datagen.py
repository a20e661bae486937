#!/usr/bin/python3
"""Build the panel's data folder from Debian packages.

usage: datagen.py [--cache DIR] [--out DIR] [--report FILE] [--corpus DIR]
"""
import argparse
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import banner      # noqa: E402
import dbf         # noqa: E402
import fanti       # noqa: E402
import hanzi       # noqa: E402
import helppage    # noqa: E402
import install     # noqa: E402
import keypics     # noqa: E402
import phrases     # noqa: E402
import pinyin      # noqa: E402
import predict     # noqa: E402
import readings    # noqa: E402
import report      # noqa: E402
import sources     # noqa: E402
import symbols     # noqa: E402
import wubi        # noqa: E402
from textfile import write_lines   # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))

USER_LISTS = [
    ["天", "不", "分", "南", "北", "今", "生", "名", "利", "全", "为", "国", "家"],
    ["地", "无", "论", "东", "西", "有", "时", "情", "爱", "长", "在", "人", "民"],
    [str(d) for d in range(1, 10)] + ["a"] + [str(d) for d in range(1, 10)] + ["a"]
    + ["1", "2", "3", "4"],
    [c + c.upper() for c in "abcdefghijklm"] + ["<>", "/?"],
    [c + c.upper() for c in "nopqrstuvwxyz"] + ["[{", "]}", "=_", "22", "33"],
    pinyin.TOP_LEVEL,
]

SENTENCES = [
    "[--临时信息区--]",
    "您好！来信收到，谢谢。",
    "我现在不方便接电话，稍后给您回复。",
    "[--保存信息区--]",
    "祝您工作顺利，身体健康！",
    "请查收附件，如有问题请随时联系我。",
    "会议改在明天上午九点，地点不变。",
]


class Data:
    """Everything read from the sources."""

    def __init__(self, paths):
        self.gb = hanzi.gb2312_chars()
        self.gbset = set(self.gb)
        self.gbpos = {c: i for i, c in enumerate(self.gb)}
        simp = hanzi.simplified_map(paths["unihan_variants"])
        self.char_freq, _ = hanzi.essay_frequencies(paths["essay"], simp)
        self.stroke = hanzi.first_strokes(paths["stroke"])
        ps_chars, self.ps_words = readings.pinyin_simp_readings(paths["pinyin_simp"])
        self.mandarin = hanzi.read_unihan(paths["unihan_readings"], ["kMandarin"])["kMandarin"]
        self.entries = readings.build(self.gb, ps_chars, self.mandarin, self.char_freq)
        self.top_syllable = {k: max(sorted(ps_chars[c]), key=ps_chars[c].get)
                             for k, c in zip(pinyin.KEY_ORDER, pinyin.TOP_CHARS)}
        self.jieba = phrases.jieba_words(paths["jieba"])
        self.paths = paths


def build_levels(data):
    """{file name: lines} of the pinyin grid, and the layout per initial."""
    freq = {(c, s): f for c, s, f in data.entries}
    by_syl = collections.defaultdict(list)
    for c, s, f in data.entries:
        by_syl[s].append(c)
    by_initial = collections.defaultdict(dict)
    for s in sorted(by_syl):
        ini, fin = pinyin.split_syllable(s)
        by_initial[ini][fin] = sorted(by_syl[s], key=lambda c: (-freq[(c, s)], data.gbpos[c]))
    files, layout = {}, {}
    for ini in sorted(by_initial):
        def fr(c, f, ini=ini):
            return freq[(c, ini + f)]
        groups, pooled = pinyin.groups_for_initial(by_initial[ini], data.stroke, fr)
        pinyin.unique_tips(groups)
        pinyin.place_groups(ini, groups, data.top_syllable, fr)
        layout[ini] = (groups, pooled)
        for g in groups:
            name = "bb%s%s.txt" % (ini, g.tip)
            if name in files:
                raise ValueError("two groups write %s" % name)
            files[name] = list(g.chars)
    for key in pinyin.KEY_ORDER:
        if key == ";":
            continue
        files["new%s.dat" % key] = pinyin.level1_lines(layout[pinyin.KEY_INITIAL[key]][0])
    files["new;.dat"] = [s + t for s, t in symbols.LEVEL1]
    for tip, syms in symbols.BOARDS.items():
        files["bb;%s.txt" % tip] = list(syms)
    return files, layout


def build(out, cache, report_path, corpus, log=print):
    sources.check_installed()           # before the long work: OpenCC and libime-bin must be there
    paths = sources.fetch(cache, log=log)
    data = Data(paths)
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    texts = {}
    for k, items in enumerate(USER_LISTS):
        texts["user%d.txt" % k] = items
    level_files, layout = build_levels(data)
    texts.update(level_files)
    table = wubi.WubiTable(paths["wubi86"], data.gbset, data.char_freq)
    wubi_files, wubi_how = wubi.lists(table)
    texts.update(wubi_files)
    texts["email.txt"] = SENTENCES
    texts["mcopy.bat"] = install.BATCH
    for name in sorted(texts):
        write_lines(os.path.join(out, name), texts[name])
    keypics.write_all(out, paths["font"])
    order = phrases.ranked(data.ps_words, data.jieba, data.gbset)
    chosen = phrases.select(order)
    dbf.write(os.path.join(out, "cz.dbf"), [("CIZU", phrases.FIELD_BYTES)],
              [(w.encode("gbk"),) for w in chosen])
    fanti_table = fanti.generate(out, chosen, log=log)
    predict_model = predict.generate(out, paths, data.jieba, log=log)
    helppage.write(out, texts, USER_LISTS[5], chosen)
    with open(os.path.join(out, "readme.swf"), "wb") as f:
        f.write(banner.movie())
    with open(os.path.join(out, "SOURCES.md"), "w", encoding="utf-8") as f:
        f.write(report.sources_md())
    if report_path:
        text = report.data_md(out, data, layout, table, wubi_how, order, fanti_table, corpus,
                              predict_model)
        with open(report_path, "w", encoding="utf-8") as f:
            f.write(text)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--cache", default=os.path.join(REPO, "build", "datagen-cache"))
    ap.add_argument("--out", default=os.path.join(REPO, "data"))
    ap.add_argument("--report", default=os.path.join(REPO, "docs", "DATA.md"))
    ap.add_argument("--no-report", action="store_true")
    ap.add_argument("--corpus", default=os.path.join(os.path.dirname(REPO), "shared",
                                                     "corpus", "tuning"))
    a = ap.parse_args(argv)
    try:
        build(a.out, a.cache, None if a.no_report else a.report, a.corpus)
    except (sources.SourceError, fanti.FantiError, predict.PredictError) as e:
        sys.exit("datagen: %s" % e)


if __name__ == "__main__":
    main()

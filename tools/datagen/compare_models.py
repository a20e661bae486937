"""Next-word sources side by side on a corpus: how often the next word is among the first 10 and 30.

usage: compare_models.py [--cache DIR] [--corpus DIR] [--frequent N]... [--skip libime|sunpinyin]

Not a test and not part of the data generation: a measurement, kept so that it can be run again.
It needs the tuning corpus and Debian's packages (fetched with `apt-get download` into the cache
as the generator's are; libime-bin installed, for its tool libime_prediction).

Every source is measured the same way.  The corpus is cut into runs of hanzi; a run is cut into
words by longest match over jieba's word list (as docs/DATA.md does); at each word boundary inside
a run the source lists its next words, and the boundary counts when the next word is among the
first k.  With one word of context the context is the longest end of the run so far that the source
has next words for (as the panel's reader takes it); with two words it is the last two words of the
segmentation, when the source has next words for them, their list then filled from the one-word
list.

Sources:
- libime's word-pair table zh_CN.lm.predict (at most 15 a word; predict.dat before the full model),
  the words kept as predict.py keeps them;
- libime, full model: libime's KenLM model zh_CN.lm, asked through libime's own tool
  (libime_prediction scores the word pairs it is given with the model) for candidate pairs: for
  each context word, the words of the word-pair table after it, the N commonest words (jieba's counts)
  and the second parts of the words and phrases of jieba's list and zh_CN.lm's vocabulary that
  begin with the context word;
- sunpinyin-data: its trigram model lm_sc.t3g, dumped by sunpinyin-utils' tslminfo -v, with one
  and with two words of context (word ids are named from the UCS-4 string table of pydict_sc.bin,
  read in id order: no shipped tool names them);
- libpinyin-data: its bigram.db has no dump tool in Debian (libpinyin-utils imports, never
  exports), so it is not measured.
"""
import argparse
import collections
import os
import re
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import phrases  # noqa: E402
import predict  # noqa: E402
import report  # noqa: E402
import sources  # noqa: E402

KS = (10, 30)
SUNPINYIN = {"sunpinyin-data": "0.1.22+20170109-2", "sunpinyin-utils": "3.0.0~rc2+ds1-4+b1"}
SUNPINYIN_DATA = "usr/lib/x86_64-linux-gnu/sunpinyin/data"


def fetch_deb(cache, pkg, version):
    root = os.path.join(cache, pkg)
    stamp = os.path.join(root, ".version")
    if not (os.path.exists(stamp) and open(stamp).read().strip() == version):
        os.makedirs(cache, exist_ok=True)
        subprocess.run(["apt-get", "download", "%s=%s" % (pkg, version)], cwd=cache, check=True,
                       stdout=subprocess.DEVNULL)
        deb = next(f for f in os.listdir(cache) if f.startswith(pkg + "_") and f.endswith(".deb"))
        subprocess.run(["dpkg-deb", "-x", os.path.join(cache, deb), root], check=True)
        with open(stamp, "w") as f:
            f.write(version + "\n")
    return root


def sunpinyin_model(cache):
    """({word: [next words]}, {(w1, w2): [next words]}) of sunpinyin's model, likeliest first."""
    data = os.path.join(fetch_deb(cache, "sunpinyin-data", SUNPINYIN["sunpinyin-data"]), SUNPINYIN_DATA)
    tool = os.path.join(fetch_deb(cache, "sunpinyin-utils", SUNPINYIN["sunpinyin-utils"]), "usr/bin/tslminfo")
    with open(os.path.join(data, "pydict_sc.bin"), "rb") as f:
        raw = f.read()
    n_words, _, strings_at = struct.unpack_from("<3I", raw)
    names = raw[strings_at:].decode("utf-32-le").split("\0")[:n_words]
    out = subprocess.run([tool, "-v", "-p", os.path.join(data, "lm_sc.t3g")], stdout=subprocess.PIPE,
                         check=True).stdout.decode("ascii")
    one, two = collections.defaultdict(list), collections.defaultdict(list)
    level = 0
    for line in out.split("\n"):
        if line.startswith("\\"):
            level = int(re.match(r"\\(\d)-gram", line).group(1))
            continue
        parts = line.split()
        if level < 2 or len(parts) < level + 1:
            continue
        ids = [int(x) for x in parts[:level]]
        if not all(0 < i < len(names) and names[i] for i in ids):
            continue
        words = [names[i] for i in ids]
        p = float(parts[level])
        if level == 2:
            one[words[0]].append((p, words[1]))
        else:
            two[(words[0], words[1])].append((p, words[2]))
    order = lambda d: {k: [w for _, w in sorted(v, key=lambda e: -e[0])] for k, v in d.items()}
    return order(one), order(two)


def libime_full(paths, jieba, frequent, log):
    """{word: [next words]} of libime's full model over the candidate pairs, as predict.dat is
    built from it (with the frequent commonest words as candidates)."""
    scored, vocabulary = predict.full_model_pairs(paths, jieba, frequent, log)
    model = predict.build(scored, vocabulary, jieba, predict.t2s)
    return {w: [x for x, _ in v] for w, v in model.successors.items()}


def rates(text, one, two, vocabulary):
    """{k: [hits with one word of context, hits with two]} and the number of boundaries."""
    guess = predict.predictor({k: [(w, 0) for w in v] for k, v in one.items()})
    longest = max(map(len, vocabulary))
    hits = {k: [0, 0] for k in KS}
    total = 0
    for part in re.findall("[\u3007\u3400-\u9fff]+", text):
        pos = 0
        words = report.segment(part, vocabulary, longest)
        for i, w in enumerate(words):
            if i:
                total += 1
                preds = guess(part[:pos], max(KS))
                both = preds
                if two is not None and i >= 2 and (words[i - 2], words[i - 1]) in two:
                    both = list(dict.fromkeys(two[(words[i - 2], words[i - 1])] + preds))
                for k in KS:
                    hits[k][0] += w in preds[:k]
                    hits[k][1] += w in both[:k]
            pos += len(w)
    return hits, total


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--cache", default=os.path.join(REPO, "build", "datagen-cache"))
    ap.add_argument("--corpus", default=os.path.join(os.path.dirname(REPO), "shared", "corpus", "tuning"))
    ap.add_argument("--frequent", type=int, action="append",
                    help="the commonest words as candidates of the full model (again: another table "
                         "beside it; default: predict.FREQUENT, as predict.dat is built)")
    ap.add_argument("--skip", action="append", default=[], help="a source not to measure")
    a = ap.parse_args(argv)
    log = lambda s: print(s, file=sys.stderr, flush=True)
    paths = sources.fetch(a.cache, log=log)
    jieba = phrases.jieba_words(paths["jieba"])
    vocabulary = {w for w in jieba if len(w) <= 8}
    text = report.corpus_text(a.corpus)
    if not text:
        sys.exit("no corpus at %s" % a.corpus)
    # libime's word pairs as predict.dat was made from them before the full model: the same words
    # kept (double-byte GBK hanzi in simplified script)
    pairs = predict.dump_pairs(paths["libime_predict"])
    vocab_lm = predict.lm_vocabulary(paths["libime_lm"])
    today = predict.build(pairs, vocab_lm, jieba, predict.t2s).successors
    models = [("libime's word pairs zh_CN.lm.predict (at most 15 a word)",
               {w: [x for x, _ in v] for w, v in today.items()}, None)]
    common = sorted((w for w in jieba if w in vocabulary), key=lambda w: (-jieba[w], w))[:max(KS)]
    models.append(("the word pairs, each list filled with the %d commonest words (jieba's counts)" % max(KS),
                   {w: list(dict.fromkeys([x for x, _ in v] + common)) for w, v in today.items()}, None))
    if "libime" not in a.skip:
        for frequent in a.frequent or [predict.FREQUENT]:
            t = time.time()
            full = libime_full(paths, jieba, frequent, log)
            log("scored in %.0f s" % (time.time() - t))
            models.append(("libime, full model zh_CN.lm (%d commonest words as candidates)" % frequent,
                           full, None))
    if "sunpinyin" not in a.skip:
        one, two = sunpinyin_model(a.cache)
        models.append(("sunpinyin-data lm_sc.t3g", one, two))
    print("| source | contexts | next word in the first 10 | in the first 30 | "
          "with two words of context: first 10 | first 30 |")
    print("|---|---|---|---|---|---|")
    for name, one, two in models:
        hits, total = rates(text, one, two, vocabulary)
        cells = [report.pct(hits[k][0], total) for k in KS]
        cells += [report.pct(hits[k][1], total) for k in KS] if two is not None else ["", ""]
        print("| %s | %d | %s |" % (name, len(one), " | ".join(cells)), flush=True)
    print("\n%d word boundaries." % total)


if __name__ == "__main__":
    main()

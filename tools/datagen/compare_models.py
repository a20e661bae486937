"""Next-word sources side by side on a corpus: how often the next word is among the first 10 and 30.

usage: compare_models.py [--cache DIR] [--corpus DIR] [--frequent N] [--skip libime|sunpinyin]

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
import concurrent.futures
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import phrases  # noqa: E402
import predict  # noqa: E402
import report  # noqa: E402
import sources  # noqa: E402

KS = (10, 30)
# The candidates asked of the full model: the commonest words after every context word, and the
# count (jieba's) that makes a word a context word when the word-pair table has none after it.
FREQUENT = 300
CONTEXT_MIN_COUNT = 30
SUNPINYIN = {"sunpinyin-data": "0.1.22+20170109-2", "sunpinyin-utils": "3.0.0~rc2+ds1-4+b1"}
SUNPINYIN_DATA = "usr/lib/x86_64-linux-gnu/sunpinyin/data"


def candidate_pairs(vocabulary, known_pairs, counts_of, frequent=None, min_count=None):
    """The word pairs to ask libime's full model about, grouped by context word.

    Context words: those of known_pairs, and the words of vocabulary with at least min_count in
    counts_of.  After each: the words known_pairs has after it, the frequent commonest words of
    vocabulary by counts_of, and the second parts of the words of vocabulary and counts_of that
    begin with the context word and end with a word of vocabulary (中国共产党: 中国 → 共产党)."""
    frequent = FREQUENT if frequent is None else frequent
    min_count = CONTEXT_MIN_COUNT if min_count is None else min_count
    words = set(vocabulary)
    after = collections.defaultdict(set)
    for w1, w2 in known_pairs:
        if w1 in words and w2 in words:
            after[w1].add(w2)
    for w in words:
        if counts_of.get(w, 0) >= min_count:
            after[w]
    for whole in words | set(counts_of):
        for k in range(1, len(whole)):
            if whole[:k] in after and whole[k:] in words:
                after[whole[:k]].add(whole[k:])
    common = sorted((w for w in words if counts_of.get(w, 0) > 0),
                    key=lambda w: (-counts_of[w], w))[:frequent]
    pairs = []
    for w1 in sorted(after):
        pairs += [(w1, w2) for w2 in sorted(after[w1].union(common))]
    return pairs


def write_pairs_arpa(path, pairs):
    """A file in the ARPA layout that libime_prediction reads: the words, and pairs as its 2-grams.

    libime_prediction takes the list of word pairs from its ARPA argument and scores each pair
    with the model it is given; the probabilities written here are placeholders it does not read."""
    words = sorted({w for p in pairs for w in p})
    with open(path, "w", encoding="utf-8") as f:
        f.write("\\data\\\nngram 1=%d\nngram 2=%d\n\n\\1-grams:\n" % (len(words), len(pairs)))
        f.writelines("-1\t%s\t0\n" % w for w in words)
        f.write("\n\\2-grams:\n")
        f.writelines("-1\t%s\t%s\n" % p for p in pairs)
        f.write("\n\\end\\\n")


def score_pairs(lm_file, pairs, per_context, workers=4, chunk=4000000):
    """[(context, next word, log10 score)]: the pairs scored by libime's model lm_file with
    libime's own tool, keeping the per_context best of each context word.

    pairs must be grouped by context word (a context's pairs in one run of the list), so that
    each chunk scored on its own holds whole contexts."""
    chunks, start = [], 0
    while start < len(pairs):
        end = min(len(pairs), start + chunk)
        while end < len(pairs) and pairs[end][0] == pairs[end - 1][0]:
            end += 1
        chunks.append(pairs[start:end])
        start = end
    with tempfile.TemporaryDirectory() as tmp:
        def run(n):
            arpa = os.path.join(tmp, "%d.arpa" % n)
            out = os.path.join(tmp, "%d.predict" % n)
            write_pairs_arpa(arpa, chunks[n])
            r = subprocess.run([sources.LIBIME_PREDICTION, "-s", str(per_context), "-f", "-100",
                                lm_file, arpa, out],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
            os.remove(arpa)
            if r.returncode != 0 or not os.path.exists(out):
                raise predict.PredictError("libime_prediction could not score pairs:\n%s" % r.stdout)
            return out
        with concurrent.futures.ThreadPoolExecutor(workers) as ex:
            outs = list(ex.map(run, range(len(chunks))))
        scored = []
        for out in outs:
            scored += predict.dump_pairs(out)
    return scored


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


def libime_full(paths, known, jieba, frequent, log):
    """{word: [next words]} of libime's full model over the candidate pairs (see the docstring),
    the words kept as predict.py keeps them."""
    vocabulary = predict.lm_vocabulary(paths["libime_lm"])
    pairs = candidate_pairs(vocabulary, known, jieba, frequent)
    log("libime, full model: %d candidate pairs of %d context words"
        % (len(pairs), len({p[0] for p in pairs})))
    # more than are kept: build() keeps the words predict.dat can hold, then the first 30
    scored = score_pairs(paths["libime_lm"], pairs, predict.MAX_SUCCESSORS + 10)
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
    ap.add_argument("--frequent", type=int, default=FREQUENT)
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
        t = time.time()
        full = libime_full(paths, [(w1, w2) for w1, w2, _ in pairs], jieba, a.frequent, log)
        log("scored in %.0f s" % (time.time() - t))
        models.append(("libime, full model zh_CN.lm (%d commonest words as candidates)" % a.frequent,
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

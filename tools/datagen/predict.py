"""The next-word table predict.dat: which words follow a word, and how common each word is.

Sources: libime's language model for simplified Chinese (Debian package
libime-data-language-model).  Its KenLM model zh_CN.lm is asked through libime's own
tool (package libime-bin): `libime_prediction MODEL PAIRS.arpa OUT` scores the word
pairs listed as the 2-grams of an ARPA file with the model and keeps the best of each
context word, and `libime_prediction -d` dumps them as text.  The pairs asked about
(candidate_pairs()): for each context word (those of libime's word-pair table
zh_CN.lm.predict, and the words with a count of at least CONTEXT_MIN_COUNT in jieba's
dict.txt), the words the word-pair table has after it and the second parts of the
compounds that begin with it (and the FREQUENT commonest words: none in the shipped
table).  The vocabulary of zh_CN.lm (the list of words at the end of the file, after
"<unk>") gives the words.  The unigram score of a word comes from jieba's dict.txt
counts.  Words are kept when every character is a double-byte GBK hanzi and OpenCC's
t2s leaves the word as it is (simplified script).

File (binary, little-endian integers):

    header, 40 bytes:
      0  8 bytes  magic b"ZZPREDCT"
      8  u32      format version (1)
     12  u32      W, the number of words
     16  u32      offset of the word index (W entries of 12 bytes)
     20  u32      offset of the word bytes
     24  u32      size of the word bytes
     28  u32      offset of the successor table (S entries of 4 bytes)
     32  u32      S
     36  u32      size of the whole file
    word entry, 12 bytes, sorted by the GBK bytes of the word (unsigned), words unique:
      u32 offset of the word in the word bytes, u8 its length in bytes (even, 2..254),
      u8 unigram cost (255: no count), u16 number of successors, u32 index of the first one
    successor entry, 4 bytes: u32 = word index (low 24 bits) | cost << 24,
      a word's successors in order of cost, then of their bytes

A cost is round(-20 * log10 score): 0 is certain, 20 is one in ten.  The
sections follow each other in the order header, index, successors, word bytes.
"""
import collections
import concurrent.futures
import math
import os
import struct
import subprocess
import tempfile

import fanti
import sources

FILE_NAME = "predict.dat"
MAGIC = b"ZZPREDCT"
FORMAT_VERSION = 1
HEADER = struct.Struct("<8s8I")
ENTRY = struct.Struct("<IBBHI")
SUCCESSOR = struct.Struct("<I")
COST_SCALE = 20
NO_COST = 255
MAX_SUCCESSORS = 30     # kept per context word
# The candidates asked of the full model: the commonest words after every context word, and the
# count (jieba's) that makes a word a context word when the word-pair table has none after it.
# None of the commonest: with them (300, each list then full at 30) the next word is in the first
# 30 more often, but the panel, which shares one chance out over the words listed, gains fewer
# clicks per byte than without them (tools/datagen/README.md).
FREQUENT = 0
CONTEXT_MIN_COUNT = 30

# why a word is left out (keys of the counts build() returns)
DROP_NOT_GBK_HANZI = "not all double-byte GBK hanzi"
DROP_NOT_SIMPLIFIED = "changed by t2s (not simplified script)"
DROP_TOO_LONG = "longer than 127 hanzi"


class PredictError(Exception):
    pass


def cost(log10_score):
    return max(0, min(NO_COST - 1, int(round(-COST_SCALE * log10_score))))


def read_pairs_text(path):
    """[(context, next word, log10 score)] of the dump of zh_CN.lm.predict ("w1|w2 score" lines)."""
    pairs = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            key, sep, score = line.rpartition(" ")
            first, bar, second = key.partition("|")
            if not sep or not bar or not first or not second:
                raise PredictError("%s:%d: not 'w1|w2 score': %r" % (path, n, line))
            try:
                value = float(score)
            except ValueError:
                raise PredictError("%s:%d: score %r" % (path, n, score))
            pairs.append((first, second, value))
    return pairs


def dump_pairs(predict_file):
    """The word pairs of a .lm.predict file, dumped by libime_prediction."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "predict.txt")
        r = subprocess.run([sources.LIBIME_PREDICTION, "-d", predict_file, out],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
        if r.returncode != 0 or not os.path.exists(out):
            raise PredictError("libime_prediction could not dump %s:\n%s" % (predict_file, r.stdout))
        return read_pairs_text(out)


def lm_vocabulary(path):
    """The words of a KenLM binary model: the NUL-separated list after "<unk>" at its end."""
    with open(path, "rb") as f:
        data = f.read()
    start = data.rfind(b"\0<unk>\0")
    if start < 0 or not data.endswith(b"\0"):
        raise PredictError("%s: no vocabulary list at the end" % path)
    words = data[start + 1:-1].split(b"\0")
    try:
        return [w.decode("utf-8") for w in words[1:]]
    except UnicodeDecodeError:
        raise PredictError("%s: vocabulary not UTF-8" % path)


def t2s(words):
    """OpenCC's t2s conversion of every word, in one run of the opencc tool."""
    text = "".join(w + "\n" for w in words)
    r = subprocess.run([sources.OPENCC, "-c", os.path.join(sources.OPENCC_DIR, "t2s.json")],
                       input=text.encode("utf-8"), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise PredictError("opencc failed: %s" % r.stderr.decode("utf-8", "replace"))
    out = r.stdout.decode("utf-8").split("\n")
    if out[-1] != "" or len(out) != len(words) + 1:
        raise PredictError("opencc gave %d lines for %d words" % (len(out) - 1, len(words)))
    return out[:-1]


# What build() makes: words [(word, unigram cost)] sorted by GBK bytes; successors
# {word: [(next word, cost)]} in order; counts Counter {what: n}.
Model = collections.namedtuple("Model", "words successors counts")


def build(pairs, vocabulary, counts_of, to_simplified):
    """The model of the word pairs and vocabulary, keeping only GBK hanzi words in simplified script.

    pairs: [(w1, w2, log10 score)]; vocabulary: words; counts_of: {word: count} for the
    unigram; to_simplified: list of words -> list of their simplified forms."""
    counts = collections.Counter()
    candidates = sorted(set(vocabulary) | {p[0] for p in pairs} | {p[1] for p in pairs})
    shaped = []
    for w in candidates:
        if not w or not all(fanti.is_gbk_hanzi(c) for c in w):
            counts[DROP_NOT_GBK_HANZI] += 1
        elif len(w) > 127:
            counts[DROP_TOO_LONG] += 1
        else:
            shaped.append(w)
    kept = set()
    for w, s in zip(shaped, to_simplified(shaped)):
        if w == s:
            kept.add(w)
        else:
            counts[DROP_NOT_SIMPLIFIED] += 1
    counts["words"] = len(kept)
    following = collections.defaultdict(dict)
    for w1, w2, score in pairs:
        if w1 in kept and w2 in kept:
            c = cost(score)
            following[w1][w2] = min(c, following[w1].get(w2, NO_COST))
        else:
            counts["pairs dropped with a word"] += 1
    successors = {}
    for w1, nexts in following.items():
        ordered = sorted(nexts.items(), key=lambda e: (e[1], e[0].encode("gbk")))
        successors[w1] = ordered[:MAX_SUCCESSORS]
        counts["pairs"] += len(successors[w1])
    counts["context words"] = len(successors)
    total = sum(counts_of.get(w, 0) for w in kept) or 1
    words = []
    for w in sorted(kept, key=lambda w: w.encode("gbk")):
        n = counts_of.get(w, 0)
        words.append((w, cost(math.log10(n / total)) if n > 0 else NO_COST))
    counts["words with a count"] = sum(c != NO_COST for _, c in words)
    return Model(words, successors, counts)


def encode(model):
    index = {w: i for i, (w, _) in enumerate(model.words)}
    if len(index) >= 1 << 24:
        raise PredictError("too many words for 24-bit indexes")
    strings = bytearray()
    entries = bytearray()
    succ = bytearray()
    n_succ = 0
    for w, c in model.words:
        raw = w.encode("gbk")
        nexts = model.successors.get(w, [])
        entries += ENTRY.pack(len(strings), len(raw), c, len(nexts), n_succ)
        strings += raw
        for w2, c2 in nexts:
            succ += SUCCESSOR.pack(index[w2] | c2 << 24)
        n_succ += len(nexts)
    index_at = HEADER.size
    succ_at = index_at + len(entries)
    strings_at = succ_at + len(succ)
    size = strings_at + len(strings)
    head = HEADER.pack(MAGIC, FORMAT_VERSION, len(model.words), index_at, strings_at,
                       len(strings), succ_at, n_succ, size)
    return head + bytes(entries) + bytes(succ) + bytes(strings)


def decode(data):
    """(words [(word, unigram cost)], successors {word: [(next, cost)]}) of a file;
    PredictError when any part of it is wrong."""
    if len(data) < HEADER.size:
        raise PredictError("shorter than the header")
    magic, version, n_words, index_at, strings_at, strings_size, succ_at, n_succ, size = \
        HEADER.unpack_from(data)
    if magic != MAGIC or version != FORMAT_VERSION:
        raise PredictError("magic %r version %d" % (magic, version))
    if size != len(data) or index_at + n_words * ENTRY.size > len(data) \
            or succ_at + n_succ * SUCCESSOR.size > len(data) or strings_at + strings_size > len(data):
        raise PredictError("sections do not fit the file")
    words, raw_entries, last = [], [], None
    for i in range(n_words):
        at, length, c, count, first = ENTRY.unpack_from(data, index_at + i * ENTRY.size)
        if at + length > strings_size or length == 0 or length % 2:
            raise PredictError("word %d: bytes out of range" % i)
        raw = data[strings_at + at:strings_at + at + length]
        if last is not None and raw <= last:
            raise PredictError("word %d: out of order or repeated" % i)
        if first + count > n_succ:
            raise PredictError("word %d: successors out of range" % i)
        last = raw
        try:
            w = raw.decode("gbk")
        except UnicodeDecodeError:
            raise PredictError("word %d: not GBK" % i)
        words.append((w, c))
        raw_entries.append((count, first))
    successors = {}
    for (w, _), (count, first) in zip(words, raw_entries):
        if count:
            nexts = []
            for k in range(first, first + count):
                v = SUCCESSOR.unpack_from(data, succ_at + k * SUCCESSOR.size)[0]
                if v & 0xFFFFFF >= n_words:
                    raise PredictError("successor %d: word out of range" % k)
                nexts.append((words[v & 0xFFFFFF][0], v >> 24))
            successors[w] = nexts
    return words, successors


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())


def predictor(successors, longest=8):
    """A function (text so far, k) -> up to k next words, as the panel's reader makes them: the
    context is the longest suffix of the text that has successors."""
    def predict(text, k):
        for n in range(min(longest, len(text)), 0, -1):
            nexts = successors.get(text[-n:])
            if nexts:
                return [w for w, _ in nexts[:k]]
        return []
    return predict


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
                raise PredictError("libime_prediction could not score pairs:\n%s" % r.stdout)
            return out
        with concurrent.futures.ThreadPoolExecutor(workers) as ex:
            outs = list(ex.map(run, range(len(chunks))))
        scored = []
        for out in outs:
            scored += dump_pairs(out)
    return scored


def full_model_pairs(paths, counts_of, frequent=None, log=print):
    """([(context, next word, log10 score)], vocabulary): libime's full model asked about the
    candidate pairs, more of each context word than are kept (build() keeps the words predict.dat
    can hold, then the first MAX_SUCCESSORS)."""
    vocabulary = lm_vocabulary(paths["libime_lm"])
    known = [(w1, w2) for w1, w2, _ in dump_pairs(paths["libime_predict"])]
    pairs = candidate_pairs(vocabulary, known, counts_of, frequent)
    log("%s: asking libime's model about %d pairs of %d context words"
        % (FILE_NAME, len(pairs), len({p[0] for p in pairs})))
    return score_pairs(paths["libime_lm"], pairs, MAX_SUCCESSORS + 10), vocabulary


def generate(out, paths, jieba_counts, log=print, frequent=None):
    """Write out/predict.dat from the unpacked libime model; returns the Model of build()."""
    sources.check_installed()
    scored, vocabulary = full_model_pairs(paths, jieba_counts, frequent, log)
    model = build(scored, vocabulary, jieba_counts, t2s)
    with open(os.path.join(out, FILE_NAME), "wb") as f:
        f.write(encode(model))
    log("%s: %d words, %d context words, %d pairs" % (FILE_NAME, len(model.words),
                                                      model.counts["context words"],
                                                      model.counts["pairs"]))
    return model

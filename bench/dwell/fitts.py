#!/usr/bin/env python3
"""Time per hanzi by dwell and by click, from the clicks per hanzi and Fitts' law.

time per hanzi = clicks per hanzi x (pointer move + dwell time)   by dwell
time per hanzi = clicks per hanzi x  pointer move                 by click (the press itself left out)

The pointer move is Fitts' law in its Shannon form, MT = a + b * log2(D / W + 1), with a = 0 and
b = 1 / throughput: the effective throughput of a mouse in ISO 9241-9 style studies is 3.7 to
4.9 bits/s (Soukoreff and MacKenzie 2004, "Towards a standard for pointing device evaluation",
International Journal of Human-Computer Studies 61(6)); for a slower pointer (a head or eye pointer, the usual
pointer of a dwell user) the table assumes 2 bits/s: an assumption for illustration, not a measurement. D: the mean
distance between the centres of two grid keys (every ordered pair of the 27 keys, and a key after
itself as D = 0, equally likely); W: the smaller side of a key. Both scale alike with the DPI and the
zoom, so the move time does not change with the panel's size in this model.

Usage: bench/dwell/fitts.py [CLICKS_PER_HANZI]   (1.79: docs/BENCHMARKS.md, the tuning corpus)
"""
import csv
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
reference = os.path.join(here, "..", "..", "tests", "data", "layout-reference.tsv")
clicks = float(sys.argv[1]) if len(sys.argv) > 1 else 1.79

keys = []
with open(reference, encoding="utf-8") as f:
    for row in csv.DictReader(f, delimiter="\t"):
        name = row["name"]
        if name.startswith("l") and name[1:].isdigit() and 1 <= int(name[1:]) <= 27:
            left, top, width, height = (int(row[k]) for k in ("left", "top", "width", "height"))
            keys.append((left + width / 2, top + height / 2, min(width, height)))
assert len(keys) == 27, len(keys)

width = sum(k[2] for k in keys) / len(keys)
ids = []
for a in keys:
    for b in keys:
        d = math.hypot(a[0] - b[0], a[1] - b[1])
        ids.append(math.log2(d / width + 1))
mean_id = sum(ids) / len(ids)
mean_d = sum(math.hypot(a[0] - b[0], a[1] - b[1]) for a in keys for b in keys) / len(keys) ** 2

print(f"grid keys: 27, mean key width W = {width:.1f} px, mean distance D = {mean_d:.1f} px (layout units), "
      f"mean index of difficulty {mean_id:.2f} bits")
print(f"clicks per hanzi: {clicks:.2f}")
print()
print("| pointer (throughput) | move per click | by click, per hanzi | dwell 0.5 s | dwell 0.8 s | dwell 1.2 s | dwell 2 s |")
print("|---|---|---|---|---|---|---|")
for label, throughput in (("mouse (4.9 bits/s)", 4.9), ("mouse (3.7 bits/s)", 3.7), ("slower pointer, assumed (2 bits/s)", 2.0)):
    move = mean_id / throughput
    cells = [f"{clicks * (move + dwell):.2f} s" for dwell in (0.5, 0.8, 1.2, 2.0)]
    print(f"| {label} | {move * 1000:.0f} ms | {clicks * move:.2f} s | " + " | ".join(cells) + " |")

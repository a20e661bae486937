#!/usr/bin/env bash
# Checks the panel's data folder.
#
# apt packages it needs (installed when CI=true or when missing):
#   python3 python3-pil python3-dbfread shapelib, and OpenCC at the version pinned
#   in sources.py (`sources.py --apt-pins`: opencc libopencc1.1 libopencc-data),
#   whose tools make fanti.dat, and libime-bin (its libime_prediction scores word pairs with
#   libime's model for predict.dat)
# Source packages, fetched by name with `apt-get download` into the cache and
# never installed (pinned in sources.py): unicode-data rime-data-pinyin-simp
#   rime-essay rime-data-stroke rime-data-wubi python3-jieba fonts-wqy-zenhei
#   libime-data-language-model
#
# 1. regenerates data/ and docs/DATA.md into a temporary folder and compares
#    them byte for byte with the committed ones;
# 2. runs the format checks of every data file (cz.dbf read back by our reader,
#    python3-dbfread and shapelib's dbfdump) and the generator's unit tests.
# Exits non-zero on any failure.
set -u
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO="$(cd "$HERE/../.." && pwd)"
PY=/usr/bin/python3
CACHE="${DATAGEN_CACHE:-$REPO/build/datagen-cache}"
PACKAGES="python3 python3-pil python3-dbfread shapelib"

updated=0
apt_update() {
    if [ "$updated" = 0 ]; then
        apt-get update -qq || return 1
        updated=1
    fi
}

missing=0
[ -x "$PY" ] || missing=1
if [ "$missing" = 0 ]; then
    "$PY" -c 'import PIL, dbfread' 2>/dev/null || missing=1
fi
command -v dbfdump >/dev/null 2>&1 || missing=1
if [ "$missing" = 0 ]; then
    "$PY" "$HERE/sources.py" --check-installed >/dev/null 2>&1 || missing=1
fi
if [ "${CI:-}" = "true" ] || [ "$missing" = 1 ]; then
    echo "datagen: installing $PACKAGES"
    apt_update || { echo "datagen: apt-get update failed"; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $PACKAGES >/dev/null \
        || { echo "datagen: apt-get install failed"; exit 1; }
    pins="$("$PY" "$HERE/sources.py" --apt-pins)" || { echo "datagen: cannot read the OpenCC pins"; exit 1; }
    echo "datagen: installing $pins"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $pins >/dev/null \
        || { echo "datagen: apt-get install $pins failed"; exit 1; }
    "$PY" "$HERE/sources.py" --check-installed || exit 1
fi

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
status=0

echo "datagen: regenerating into $TMP"
if ! "$PY" "$HERE/datagen.py" --cache "$CACHE" --out "$TMP/data" --report "$TMP/DATA.md"; then
    echo "datagen: retrying after apt-get update"
    apt_update && "$PY" "$HERE/datagen.py" --cache "$CACHE" --out "$TMP/data" --report "$TMP/DATA.md" \
        || { echo "datagen: FAILED to regenerate"; exit 1; }
fi

if diff -r -q "$REPO/data" "$TMP/data"; then
    echo "datagen: data/ is identical to a fresh build"
else
    echo "datagen: FAILED: data/ differs from a fresh build (run tools/datagen/datagen.py)"
    status=1
fi
if [ -d "$REPO/../shared/corpus/tuning" ]; then
    if cmp -s "$REPO/docs/DATA.md" "$TMP/DATA.md"; then
        echo "datagen: docs/DATA.md is identical to a fresh build"
    else
        echo "datagen: FAILED: docs/DATA.md differs from a fresh build"
        diff "$REPO/docs/DATA.md" "$TMP/DATA.md" | head -20
        status=1
    fi
else
    echo "datagen: tuning corpus not found; docs/DATA.md not compared"
fi

DATAGEN_DATA="$REPO/data" "$PY" "$HERE/tests/run.py" || status=1
exit $status

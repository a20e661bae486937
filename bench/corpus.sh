#!/usr/bin/env bash
# Builds the tuning corpus of Chinese text from Debian documentation packages, so that the
# clicks-per-character figure can be reproduced without a copy of the corpus at hand.
#
# usage: bench/corpus.sh [OUT_DIR] [CACHE_DIR]
#   OUT_DIR    where the .txt files go (default build/corpus)
#   CACHE_DIR  where the packages are downloaded and unpacked (default build/corpus-cache)
#
# Packages are fetched with `apt-get download` and unpacked with `dpkg-deb -x`; nothing is
# installed. HTML markup, scripts and styles are stripped and entities decoded; the English
# passages of the documents stay. One file per package, the pages in sorted path order:
#
#   libreoffice_help_zh.txt   libreoffice-help-zh-cn  usr/share/libreoffice/help/zh-CN/text/**/*.html
#   debian_handbook_zh.txt    debian-handbook         usr/share/doc/debian-handbook/html/zh-CN/*.html
#   debian_faq_zh.txt         debian-faq-zh-cn        usr/share/doc/debian/FAQ/zh-cn/*.html
#   maint_guide_zh.txt        maint-guide-zh-cn       usr/share/doc/maint-guide-zh-cn/html/*.html
#   debian_edu_manual_zh.txt  debian-edu-doc-zh-cn    usr/share/doc/debian-edu-doc-zh-cn/debian-edu-bookworm-manual.html
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/corpus}"
cache="${2:-build/corpus-cache}"
mkdir -p "$out" "$cache"
out="$(cd "$out" && pwd)"
cache="$(cd "$cache" && pwd)"

# name  package  folder in the package  file pattern
sources=(
  "libreoffice_help_zh libreoffice-help-zh-cn usr/share/libreoffice/help/zh-CN/text *.html"
  "debian_handbook_zh debian-handbook usr/share/doc/debian-handbook/html/zh-CN *.html"
  "debian_faq_zh debian-faq-zh-cn usr/share/doc/debian/FAQ/zh-cn *.html"
  "maint_guide_zh maint-guide-zh-cn usr/share/doc/maint-guide-zh-cn/html *.html"
  "debian_edu_manual_zh debian-edu-doc-zh-cn usr/share/doc/debian-edu-doc-zh-cn debian-edu-bookworm-manual.html"
)

strip_html() {
  /usr/bin/python3 -c '
import html.parser, sys

class Text(html.parser.HTMLParser):
    SKIP = {"script", "style"}
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.skipping = [], 0
    def handle_starttag(self, tag, attrs):
        if tag in self.SKIP:
            self.skipping += 1
    def handle_endtag(self, tag):
        if tag in self.SKIP and self.skipping:
            self.skipping -= 1
    def handle_data(self, data):
        if not self.skipping:
            self.parts.append(data)

for path in sys.argv[1:]:
    with open(path, encoding="utf-8", errors="replace") as f:
        p = Text()
        p.feed(f.read())
        p.close()
    sys.stdout.write(" ".join(p.parts) + "\n")
' "$@"
}

for entry in "${sources[@]}"; do
  read -r name pkg folder pattern <<<"$entry"
  root="$cache/$pkg"
  if [[ ! -d "$root/$folder" ]]; then
    if ! ls "$cache"/"${pkg}"_*.deb >/dev/null 2>&1; then
      echo "fetching $pkg" >&2
      (cd "$cache" && apt-get download "$pkg" >/dev/null) ||
        { echo "cannot download $pkg (run apt-get update?)" >&2; exit 1; }
    fi
    deb=$(ls "$cache"/"${pkg}"_*.deb | sort | tail -1)
    dpkg-deb -x "$deb" "$root"
    echo "$pkg $(dpkg-deb -f "$deb" Version)" >&2
  fi
  mapfile -t pages < <(cd "$root/$folder" && find . -type f -name "$pattern" | LC_ALL=C sort)
  (cd "$root/$folder" && strip_html "${pages[@]}") >"$out/$name.txt"
  echo "$out/$name.txt: ${#pages[@]} pages, $(wc -c <"$out/$name.txt") bytes" >&2
done

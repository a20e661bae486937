#!/usr/bin/env bash
# Builds the Windows release: build/release/ziziz-<version>-win64.zip and ziziz-<version>-win32.zip,
# each one folder ziziz-<version>-<arch>/ that runs by double-clicking ziziz.exe: the program, every
# data file of data/ (the help page and mcopy.bat among them when data/ has them), a short Chinese and
# English README.txt, and licences/ with the data's sources and licence texts. The version is the one
# of the file VERSION, the same as the program's version resource.
# Usage: scripts/make-release.sh [win64|win32]...   (both when none is named)
# Prints the path of each ZIP made, one a line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
version=$(head -1 VERSION)
out="$root/build/release"
(($#)) || set -- win64 win32

command -v x86_64-w64-mingw32-g++ >/dev/null && command -v python3 >/dev/null || scripts/setup-wine.sh >&2
[[ -f data/user5.txt ]] || { echo "make-release: data/ has no data files" >&2; exit 1; }

for arch in "$@"; do
  case "$arch" in
    win64) build_flag="" bits=64 ;;
    win32) build_flag="--32" bits=32 ;;
    *) echo "make-release: unknown architecture $arch (win64 or win32)" >&2; exit 2 ;;
  esac
  exe=$(scripts/build-windows.sh $build_flag | tail -1)
  name="ziziz-$version-$arch"
  folder="$out/$name"
  rm -rf "$folder" "$out/$name.zip"
  mkdir -p "$folder/licences"
  cp "$exe" "$folder/ziziz.exe"
  find data -maxdepth 1 -type f ! -name SOURCES.md -print0 | xargs -0 cp -t "$folder"
  cp data/SOURCES.md packaging/licences/* "$folder/licences/"
  help_zh="" help_en=""
  if [[ -f "data/_墨鼠台使用说明.html" ]]; then
    help_zh="帮助：用浏览器打开 _墨鼠台使用说明.html，或点面板上的“?帮助”。"$'\n'
    help_en="Help: open _墨鼠台使用说明.html in a browser, or click \"?帮助\" on the panel."$'\n'
  fi
  # UTF-8 with a byte order mark and CRLF line ends: Notepad on any Windows shows it right.
  {
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/; s/@ARCH@/$arch/; s/@ARCH_ZH@/${bits} 位/; s/@ARCH_EN@/${bits}-bit/" \
      packaging/README.txt | awk -v zh="$help_zh" -v en="$help_en" \
        '/^@HELP_ZH@$/ { printf "%s", zh; next } /^@HELP_EN@$/ { printf "%s", en; next } { print }' |
      sed 's/$/\r/'
  } >"$folder/README.txt"
  # The ZIP: names in UTF-8 (flagged as such), in sorted order, every entry dated from the last commit,
  # so that the same tree gives the same archive.
  stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
  python3 - "$out" "$name" "$stamp" <<'PY'
import os, sys, time, zipfile
out, name, stamp = sys.argv[1], sys.argv[2], int(sys.argv[3])
date = time.gmtime(max(stamp, 315532800))[:6]
with zipfile.ZipFile(os.path.join(out, name + ".zip"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, dirs, files in os.walk(os.path.join(out, name)):
        dirs.sort()
        rel = os.path.relpath(folder, out)
        entry = zipfile.ZipInfo(rel + "/", date)
        entry.external_attr = 0o40755 << 16 | 0x10
        z.writestr(entry, b"")
        for f in sorted(files):
            entry = zipfile.ZipInfo(rel + "/" + f, date)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            with open(os.path.join(folder, f), "rb") as src:
                z.writestr(entry, src.read())
PY
  echo "make-release: $name.zip, $(find "$folder" -type f | wc -l) files, $(stat -c %s "$out/$name.zip") bytes" >&2
  echo "$out/$name.zip"
done

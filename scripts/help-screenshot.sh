#!/usr/bin/env bash
# Renders the help page data/_墨鼠台使用说明.html with headless Chromium into docs/help-page.png
# (the whole page, 1024 pixels wide). Installs chromium and a Chinese font when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
page="data/_墨鼠台使用说明.html"
out="docs/help-page.png"
if ! command -v chromium >/dev/null 2>&1 || ! fc-list | grep -qi zenhei; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium fonts-wqy-zenhei >/dev/null
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Tall enough for the whole page; the empty space below it is cut off afterwards.
HOME="$tmp" timeout 180 chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
  --window-size=1024,6000 --screenshot="$tmp/page.png" "file://$(pwd)/$page" >/dev/null 2>&1
/usr/bin/python3 - "$tmp/page.png" "$out" <<'PY'
import sys
from PIL import Image, ImageChops
im = Image.open(sys.argv[1]).convert("RGB")
background = Image.new("RGB", im.size, im.getpixel((im.width - 1, im.height - 1)))
box = ImageChops.difference(im, background).getbbox()
im.crop((0, 0, im.width, min(im.height, box[3] + 16))).quantize(256).save(sys.argv[2], optimize=True)
print(sys.argv[2], im.width, "x", box[3] + 16)
PY

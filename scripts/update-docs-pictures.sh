#!/usr/bin/env bash
# Refreshes the pictures in docs/ and those of the help page from a run of the end-to-end checks under
# Wine: docs/panel.png is the panel as it starts (build/e2e-artifacts/panel.png), docs/wubi.png the panel
# in Wubi mode with a key picture (build/e2e-artifacts/wubi.png); the help page's pictures
# (tools/datagen/assets/: the panel, and help-*.png, the panel with 繁 output, prediction, a dwell
# running and at 150%, and the tray menu) come from the same run, and the help page data/_墨鼠台使用说明.html is made
# again with them. The test command itself never writes into docs/, data/ or tools/.
# With --from-run, the pictures of the last run (build/e2e-artifacts) are taken without a new one.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ "${1:-}" == --from-run ]] || tests/e2e/run.sh
artefacts=build/e2e-artifacts
cp "$artefacts/panel.png" docs/panel.png
cp "$artefacts/wubi.png" docs/wubi.png
cp "$artefacts/panel.png" tools/datagen/assets/panel.png
for picture in help-traditional help-prediction help-dwell help-zoom; do
  cp "$artefacts/$picture.png" "tools/datagen/assets/$picture.png"
done
# The tray menu alone, cut from the top left of the screen where Wine shows it.
convert "$artefacts/tray-menu-zoom-14.png" -crop 110x414+10+31 +repage -strip -define png:exclude-chunks=date,time \
  tools/datagen/assets/help-settings.png
/usr/bin/python3 tools/datagen/helppage.py data >/dev/null
echo "update-docs-pictures: docs/panel.png, docs/wubi.png, the help page's pictures and the help page refreshed;"
echo "update-docs-pictures: review them with git diff --stat docs/ data/ tools/ before committing"

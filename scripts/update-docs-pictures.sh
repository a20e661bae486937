#!/usr/bin/env bash
# Refreshes the pictures in docs/ from a run of the end-to-end checks under Wine: docs/panel.png is the
# panel as it starts (build/e2e-artifacts/panel.png), docs/wubi.png the panel in Wubi mode with a key picture
# (build/e2e-artifacts/wubi.png). The test command itself never writes into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
tests/e2e/run.sh
cp build/e2e-artifacts/panel.png docs/panel.png
cp build/e2e-artifacts/wubi.png docs/wubi.png
echo "update-docs-pictures: docs/panel.png and docs/wubi.png refreshed; review it with git diff --stat docs/ before committing"

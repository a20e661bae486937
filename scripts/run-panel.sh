#!/usr/bin/env bash
# Builds the Windows program when needed and starts it under Wine on the current X display, in a
# working directory that holds the data files (data/, or the test fixtures while data/ has none).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [[ -z "${DISPLAY:-}" ]]; then
  cat >&2 <<'MSG'
run-panel: no X display (DISPLAY is not set).
  On a desktop, run this from a terminal of the desktop session.
  Headless, start a virtual display first:
    Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp &  export DISPLAY=:99
  and look at it with e.g. x11vnc -display :99, or take a picture: import -window root panel.png
MSG
  exit 2
fi

command -v wine >/dev/null && command -v x86_64-w64-mingw32-g++ >/dev/null && locale -a | grep -qi '^zh_CN\.utf8$' ||
  scripts/setup-wine.sh
exe=$(scripts/build-windows.sh | tail -1)

# The panel's own working directory and Wine prefix (code page 936 through the zh_CN locale).
run_dir="${ZIZIZ_RUN_DIR:-$root/build/run}"
mkdir -p "$run_dir"
data="$root/data"
[[ -f "$data/user5.txt" ]] || data="$root/tests/e2e/fixture-data"
cp -r "$data"/. "$run_dir"/
cp "$exe" "$run_dir/ziziz.exe"

export WINEPREFIX="${WINEPREFIX:-$root/build/wine-prefix}" WINEDEBUG="${WINEDEBUG:--all}"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "run-panel: making the Wine prefix $WINEPREFIX (once)"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
cd "$run_dir"
echo "run-panel: starting ziziz.exe in $run_dir on display $DISPLAY"
exec wine ziziz.exe

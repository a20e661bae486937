#!/usr/bin/env bash
# Starts the panel under Wine, from a fresh machine on: installs what it needs first (Debian 12,
# apt-get), builds the Windows program when needed and runs it in build/run with the data files.
# With an X display ($DISPLAY) the panel opens there; without one it opens on a virtual display of its
# own and says how to look at it. Ctrl+C, or closing the panel, ends the panel and every Wine process
# of its prefix (build/wine-prefix), notepad included, and the virtual display.
#
# Usage: scripts/run-panel.sh [--notepad] [--vnc] [--virtual] [--32]
#   --notepad  start Wine's notepad beside the panel: somewhere to type at once
#   --vnc      on the virtual display, also start x11vnc (localhost:5900) to watch and use it live
#   --virtual  a virtual display of its own even where $DISPLAY is set
#   --32       the 32-bit program (the 64-bit one by default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source "$root/scripts/wine-session.sh"
wine_fixed_layout "$root/scripts/run-panel.sh" "$@"

notepad=0 vnc=0 virtual=0 arch=win64
for arg in "$@"; do
  case "$arg" in
    --notepad) notepad=1 ;;
    --vnc) vnc=1 virtual=1 ;;
    --virtual) virtual=1 ;;
    --32) arch=win32 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-panel: unknown option $arg (see --help)" >&2; exit 2 ;;
  esac
done
[[ -n "${DISPLAY:-}" ]] || virtual=1

say() { echo "run-panel: $*"; }

# Everything it needs, first: the compilers, Wine, Xvfb, x11vnc, the Chinese locale.
scripts/setup-wine.sh | { grep -v '^setup-wine: ready$' || true; }
if [[ $arch == win32 ]] && ! { [[ -x /usr/lib/wine/wine ]] && /usr/lib/wine/wine --version >/dev/null 2>&1; }; then
  say "no 32-bit Wine here (this kernel runs no 32-bit programs): the 32-bit program cannot run" >&2
  exit 1
fi
say "building the $arch program (the first build takes a few minutes)"
if [[ $arch == win32 ]]; then exe=$(scripts/build-windows.sh --32 | tail -1); else exe=$(scripts/build-windows.sh | tail -1); fi
probe_exe="$root/build/$arch/src/win32/probe/ziziz-probe.exe"

# The panel's working directory: the data files (data/, or the test fixtures while data/ has none).
run_dir="${ZIZIZ_RUN_DIR:-$root/build/run}"
mkdir -p "$run_dir"
data="$root/data"
[[ -f "$data/user5.txt" ]] || data="$root/tests/e2e/fixture-data"
cp -r "$data"/. "$run_dir"/
cp "$exe" "$run_dir/ziziz.exe"

xvfb_pid="" vnc_pid="" panel_wrapper="" panel_wrapper_entry=""
prefix="${ZIZIZ_WINEPREFIX:-$root/build/wine-prefix}"
stopping=0
stop() {
  local status=$?
  ((stopping)) && return
  stopping=1
  trap - INT TERM
  echo
  end_processes "$panel_wrapper_entry"
  # This prefix's processes only: the panel, notepad, wineserver and its device processes.
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  end_processes "$vnc_pid" "$xvfb_pid"
  say "stopped: the panel and the Wine processes of $prefix${xvfb_pid:+, and the virtual display $DISPLAY}"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if ((virtual)); then
  mkdir -p "$root/build/logs"
  start_display 99 "$root/build/logs/xvfb.log"
  say "no desktop to show it on: the panel runs on a virtual display of its own, $DISPLAY (1280 x 1024)."
  if ((vnc)); then
    x11vnc -display "$DISPLAY" -localhost -nopw -forever -shared -quiet >"$root/build/logs/x11vnc.log" 2>&1 &
    vnc_pid=$(process_entry $!)
    port=""
    for _ in $(seq 50); do
      port=$(sed -n 's/^PORT=//p' "$root/build/logs/x11vnc.log")
      [[ -n "$port" ]] && break
      sleep 0.1
    done
    port=${port:-5900}
    say "  live: x11vnc serves it on localhost:$port (this machine only): connect a VNC viewer there;"
    say "        from another machine: ssh -L $port:localhost:$port $(hostname), then a viewer on localhost:$port"
  else
    say "  live: rerun with --vnc, or start  x11vnc -display $DISPLAY -localhost -nopw -forever &"
    say "        and connect a VNC viewer to localhost:5900 (ssh -L 5900:localhost:5900 from elsewhere)"
  fi
  say "  a picture: DISPLAY=$DISPLAY import -window root panel.png"
fi

wine_environment "$prefix"
if [[ ! -f "$WINEPREFIX/system.reg" || ($arch == win32 && ! -d "$WINEPREFIX/drive_c/windows/syswow64") ]]; then
  # A prefix made before 32-bit Wine was installed cannot run the 32-bit program: made anew.
  if [[ -f "$WINEPREFIX/system.reg" ]]; then wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; fi
  say "making the Wine prefix $WINEPREFIX (once; 10 to 60 s)"
  make_prefix
fi
# Window frames: on a desktop its window manager draws them; on the virtual display, which has none,
# Wine draws the title bar itself, so the panel can be moved and closed.
managed=Y
((virtual)) && managed=N
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f >/dev/null 2>&1

if ((notepad)); then
  (exec wine notepad >/dev/null 2>&1) &
  if [[ -n "$(pid_of_window notepad.exe)" && -f "$probe_exe" ]]; then
    wine "$probe_exe" place Notepad 0 0 400 300 >/dev/null 2>&1 || true  # beside the panel, not under it
  fi
fi

cd "$run_dir"
say "starting ziziz.exe in $run_dir on display $DISPLAY"
(exec wine ziziz.exe) &
panel_wrapper=$!
panel_wrapper_entry=$(process_entry "$panel_wrapper")
say "first use: click where you want to type (an editor such as notepad, or the panel's green text window),"
say "  then click keys: the left button enters the character on a key, the right button opens the level below."
say "to stop: Ctrl+C here, or close the panel (its title bar's close button)."
wait "$panel_wrapper" || true
panel_wrapper=""
say "the panel has ended"

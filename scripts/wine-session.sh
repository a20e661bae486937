# Sourced by the scripts that drive the Windows program under Wine: a display and a Wine prefix
# of their own. The caller kills "$xvfb_pid" and its prefix's wineserver when it ends.

# start_display FIRST: Xvfb on the first free display number from FIRST; sets DISPLAY and xvfb_pid.
start_display() {
  local n display=""
  for n in $(seq "$1" 140); do
    if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then display=":$n"; break; fi
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"${2:-/dev/null}" 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool mousemove 1270 1010  # the pointer starts away from the panel: no hover colour, no tooltip
}

# wine_environment PREFIX: a prefix under the Chinese locale, where GetACP() is 936.
wine_environment() {
  export WINEPREFIX="$1" WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
}

# make_prefix: initialises $WINEPREFIX; without a window manager Wine draws and places the windows.
make_prefix() {
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}

pid_of_window() {  # X class -> pid of its first visible window
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1 || true)
    [[ -n "$w" ]] && { xdotool getwindowpid "$w" 2>/dev/null || true; return; }
    sleep 0.1
  done
}

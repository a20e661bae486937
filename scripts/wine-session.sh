# Sourced by the scripts that drive the Windows program under Wine: a display and a Wine prefix
# of their own, and the processes they start, ended again. The caller ends "$xvfb_pid"
# (end_processes) and its prefix's wineserver when it ends.

# A process this script started is remembered as an entry "PID:START", START being its start time
# (field 22 of /proc/PID/stat), and signalled only while that PID still names that process. PIDs
# wrap within minutes here (pid_max 32768; every Wine start takes dozens, threads included), so a
# bare PID kept from earlier may by then name another process; and a Wine program that gets a
# SIGTERM in the first milliseconds of its start makes its launcher fail with "ShellExecuteEx 失败:
# 内部错误" and never runs.

# start_time_of PID: sets start_time to its start time in clock ticks since boot; fails when there is
# no such process. Builtins only: the polls that ask it start no process.
start_time_of() {
  local stat fields
  [[ -n "$1" ]] && { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -ra fields <<<"${stat##*) }"  # past the command's name, which may hold spaces and parentheses
  start_time=${fields[19]}
}

process_entry() {  # pid -> the entry "PID:START" of the process running under it; nothing when none
  local start_time
  start_time_of "$1" && echo "$1:$start_time"
  return 0
}

process_of_window() {  # X class -> the entry of the process of its first visible window
  process_entry "$(pid_of_window "$1")"
}

process_running() {  # entry: that very process still runs (or has ended and is not yet reaped)
  local start_time
  start_time_of "${1%%:*}" && [[ "$start_time" == "${1#*:}" ]]
}

# end_processes [-g] ENTRY...: SIGTERM to each process named that still runs (-g: to its process
# group, led by it); an empty entry is skipped. A PID that now names another process is left alone,
# and said on standard error.
end_processes() {
  local group="" entry pid
  [[ "${1:-}" == -g ]] && { group=-; shift; }
  for entry in "$@"; do
    [[ -n "$entry" ]] || continue
    pid=${entry%%:*}
    if process_running "$entry"; then
      kill -- "$group$pid" 2>/dev/null || true
    elif [[ -e "/proc/$pid" ]]; then
      echo "wine-session: PID $pid, started by this script, now names another process" \
        "($(cat "/proc/$pid/comm" 2>/dev/null)): not signalled" >&2
    fi
  done
  return 0
}

# wine_fixed_layout SCRIPT [ARG...]: runs SCRIPT again, once, with the kernel's address randomisation
# off for it and all it starts (setarch -R), where the system allows that. Wine's 64-bit loader sits
# at 0x7d000000, and this kernel puts the heap anywhere in the 1 GB above it; a heap that reaches
# 0x7ffc0000-0x7ffe0000 takes the place of the shared user data every Windows program finds at
# 0x7ffe0000, and the program ends before it runs (Wine says "failed to map the shared user data"
# only on its err channel; the launcher says "ShellExecuteEx 失败: 内部错误"): about one 64-bit start
# in 10,000. Without the randomisation the heap stays just above the loader.
wine_fixed_layout() {
  local persona
  { read -r persona </proc/self/personality; } 2>/dev/null || return 0
  ((16#$persona & 16#40000)) && return 0  # ADDR_NO_RANDOMIZE: this is the run again
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    exec setarch "$(uname -m)" -R "$@"
  fi
  echo "wine-session: address randomisation stays on (setarch -R is not allowed here)" >&2
}

# start_display FIRST: Xvfb on the first free display number from FIRST; sets DISPLAY and xvfb_pid
# (an entry for end_processes).
start_display() {
  local n display=""
  for n in $(seq "$1" 140); do
    if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then display=":$n"; break; fi
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"${2:-/dev/null}" 2>&1 &
  xvfb_pid=$(process_entry $!)
  export DISPLAY="$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool mousemove 1270 1010  # the pointer starts away from the panel: no hover colour, no tooltip
}

# wine_environment PREFIX: a prefix under the Chinese locale, where GetACP() is 936.
wine_environment() {
  export WINEPREFIX="$1" WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
}

# make_prefix [SERVER_LOG]: initialises $WINEPREFIX; without a window manager Wine draws and places
# the windows. The wineserver it leaves running (while programs follow) writes its standard error,
# where it says what it finds wrong with a client, to SERVER_LOG (default: nowhere).
make_prefix() {
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>>"${1:-/dev/null}"
}

pid_of_window() {  # X class -> pid of its first visible window
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1 || true)
    [[ -n "$w" ]] && { xdotool getwindowpid "$w" 2>/dev/null || true; return; }
    sleep 0.1
  done
}

#!/usr/bin/env bash
# scripts/wine-session.sh. The ending of remembered processes: an entry ends its own process (and,
# with -g, that process's group); a PID that now names another process is left running and said; an
# entry whose process has gone is skipped in silence; the start time is the process's own, also for a
# command name with spaces and parentheses. And wine_fixed_layout: the script runs again once, its
# arguments kept, with address randomisation off.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/wine-session.sh"
tree="$(mktemp -d)"
started=()  # entries, ended at the exit
trap 'end_processes "${started[@]}" 2>/dev/null; rm -rf "$tree"' EXIT
fail() { echo "wine_session_test: $*" >&2; exit 1; }
gone_within() {  # pid: it has ended (and been reaped) within 5 s
  for _ in $(seq 50); do [[ -e "/proc/$1" ]] || return 0; sleep 0.1; done
  return 1
}

# The start time is field 22 of /proc/PID/stat, in clock ticks since the boot: for a process started
# just now, about now (within 10 s before and 1 s after, for /proc/uptime is read later and rounded
# otherwise; the fields beside it hold other things: 0 and a size in bytes).
cp "$(command -v sleep)" "$tree/a) b (c"
"$tree/a) b (c" 30 &
odd=$!
entry=$(process_entry "$odd")
started+=("$entry")
now=$(awk -v hz="$(getconf CLK_TCK)" '{printf "%d", $1 * hz}' /proc/uptime)
start=${entry#*:}
[[ "$entry" == "$odd:"* ]] || fail "the entry of $odd is \"$entry\""
hz=$(getconf CLK_TCK)
((start - now <= hz && now - start < 10 * hz)) || fail "start $start is not about now ($now)"
process_running "$entry" || fail "a running process with spaces and parentheses in its name is not running"

# Its own entry ends it.
end_processes "$entry"
wait "$odd" 2>/dev/null && fail "the process of its own entry was not ended"

# Another process under the PID (an entry with another start time): left running, and said.
sleep 30 &
other=$!
started+=("$(process_entry "$other")")
start_time_of "$other"
stale="$other:$((start_time - 1))"
process_running "$stale" && fail "an entry with another start time counts as running"
said=$(end_processes "$stale" 2>&1)
sleep 0.2
[[ -e "/proc/$other" ]] || fail "the process now under a remembered PID was ended"
[[ "$said" == *"PID $other"*"not signalled"* ]] || fail "the skip was not said: \"$said\""

# An entry whose process has ended and been reaped: nothing signalled, nothing said.
sleep 0.1 &
short=$!
short_entry=$(process_entry "$short")
wait "$short"
said=$(end_processes "$short_entry" "" 2>&1)
[[ -z "$said" ]] || fail "a gone process was said: \"$said\""
for none in "$short_entry" "" "$short"; do
  process_running "$none" && fail "\"$none\" (gone, empty, a bare PID) counts as running"
done

# -g ends the group its process leads, children too.
setsid bash -c 'sleep 30 & echo $! >"$1/child"; wait' _ "$tree" &
leader=$!
started+=("$(process_entry "$leader")")
for _ in $(seq 50); do [[ -s "$tree/child" ]] && break; sleep 0.1; done
child=$(cat "$tree/child")
started+=("$(process_entry "$child")")
end_processes -g "${started[-2]}"
gone_within "$child" || fail "the group's child outlived end_processes -g"
wait "$leader" 2>/dev/null || true

# wine_fixed_layout: a script that calls it first runs again with ADDR_NO_RANDOMIZE (0x0040000), once,
# with its arguments as they were.
cat >"$tree/layout.sh" <<'SCRIPT'
#!/usr/bin/env bash
source "$1"
shift
echo "ran" >>"$TREE/runs"
(($(grep -c ran "$TREE/runs") <= 3)) || exit 3  # a guard that never holds must fail, not loop
wine_fixed_layout "$TREE/layout.sh" "$WINE_SESSION" "$@"
read -r persona </proc/self/personality
printf '%s|' "$persona" "$@" >"$TREE/result"
SCRIPT
chmod +x "$tree/layout.sh"
if setarch "$(uname -m)" -R true 2>/dev/null; then
  rc=0
  TREE=$tree WINE_SESSION="$root/scripts/wine-session.sh" bash "$tree/layout.sh" "$root/scripts/wine-session.sh" "a b" "" || rc=$?
  ((rc == 0)) || fail "the script did not run to its end (exit status $rc, $(grep -c ran "$tree/runs") runs)"
  [[ "$(grep -c ran "$tree/runs")" == 2 ]] || fail "the script ran $(grep -c ran "$tree/runs") times, not twice"
  result=$(cat "$tree/result")
  (( (16#${result%%|*} & 16#40000) )) || fail "no ADDR_NO_RANDOMIZE in the personality ${result%%|*}"
  [[ "${result#*|}" == "a b||" ]] || fail "the arguments came through as \"${result#*|}\""
fi
echo "wine_session_test: ok"

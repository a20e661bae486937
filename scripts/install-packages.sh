#!/usr/bin/env bash
# Installs the Debian packages named that are not installed yet, with one progress line every 10 s
# (apt-get's own output goes to build/logs/apt.log). A name ending in ":i386" turns on the i386
# architecture first. Safe to run again: with everything installed it does nothing.
# Usage: scripts/install-packages.sh WHO PACKAGE...   (WHO prefixes the messages)
set -euo pipefail
who=$1; shift
sudo=()
(($(id -u) == 0)) || sudo=(sudo)

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "$who: adding the i386 architecture (32-bit Wine)"
  "${sudo[@]}" dpkg --add-architecture i386
fi

log_dir="$(cd "$(dirname "$0")/.." && pwd)/build/logs"
mkdir -p "$log_dir"
log="$log_dir/apt.log"
echo "$who: installing ${missing[*]} (apt-get's output in ${log#"$PWD"/})"
started=$SECONDS
(
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
) >"$log" 2>&1 &
apt_pid=$!

# Progress from apt-get's log: packages unpacked and set up of those it announced.
while kill -0 "$apt_pid" 2>/dev/null; do
  for _ in $(seq 20); do kill -0 "$apt_pid" 2>/dev/null && sleep 0.5; done
  kill -0 "$apt_pid" 2>/dev/null || break
  total=$(sed -n 's/^\([0-9]*\) upgraded, \([0-9]*\) newly installed.*/\1 + \2/p' "$log" | tail -1)
  [[ -n "$total" ]] && total=$((total))
  unpacked=$(grep -c '^Unpacking ' "$log" || true)
  set_up=$(grep -c '^Setting up ' "$log" || true)
  if [[ -z "$total" ]]; then
    echo "$who:   $((SECONDS - started)) s: reading the package lists"
  else
    echo "$who:   $((SECONDS - started)) s: $unpacked of $total packages unpacked, $set_up set up"
  fi
done
if ! wait "$apt_pid"; then
  echo "$who: apt-get failed; the end of $log:" >&2
  tail -20 "$log" >&2
  exit 1
fi
echo "$who: installed $(grep -c '^Setting up ' "$log" || true) packages in $((SECONDS - started)) s"

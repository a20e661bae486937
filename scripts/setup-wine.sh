#!/usr/bin/env bash
# Installs what building the Windows program, driving it under Wine and packing the release need
# (Debian 12, amd64): the mingw-w64 compilers, Wine, Xvfb with the X tools, x11vnc to look at a
# virtual display, python3 (the release ZIPs), the zh_CN locale; and 32-bit Wine (i386 multiarch)
# where the kernel runs 32-bit programs. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# A kernel without IA-32 emulation cannot start 32-bit Wine, and with wine32 installed the `wine`
# command picks the 32-bit loader for every program: it would break 64-bit Wine too. The test: a
# 91-byte i386 program that exits 0 (exit(0) through int 0x80).
runs_32bit() {
  local t
  mkdir -p build && t=$(mktemp -p build)
  local elf='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08'
  elf+='\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
  elf+='\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5b\x00\x00\x00\x5b\x00\x00\x00'
  elf+='\x05\x00\x00\x00\x00\x10\x00\x00\x31\xdb\x31\xc0\x40\xcd\x80'
  # shellcheck disable=SC2059
  printf "$elf" >"$t"
  chmod +x "$t"
  local rc=0
  "$t" 2>/dev/null || rc=$?
  rm -f "$t"
  return "$rc"
}

packages=(cmake ninja-build make g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64 wine wine64
  xvfb xdotool x11-utils x11-apps x11vnc imagemagick python3 locales fonts-wqy-zenhei fonts-wine)
if runs_32bit; then
  packages+=(wine32:i386)
elif [[ ! -f build/.no-32bit-noted ]]; then
  echo "setup-wine: this kernel does not run 32-bit programs (no IA-32 emulation): 32-bit Wine is not"
  echo "setup-wine:   installed; the 32-bit program is built and packed, but not run here"
  mkdir -p build && touch build/.no-32bit-noted
fi
scripts/install-packages.sh setup-wine "${packages[@]}"

# Wine takes its ANSI code page from the locale: code page 936 needs zh_CN.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  sudo=()
  (($(id -u) == 0)) || sudo=(sudo)
  echo "setup-wine: generating the zh_CN locales"
  "${sudo[@]}" sed -i -E 's/^# ?(zh_CN.UTF-8 UTF-8)/\1/; s/^# ?(zh_CN.GBK GBK)/\1/' /etc/locale.gen
  "${sudo[@]}" locale-gen >/dev/null
fi
echo "setup-wine: ready"

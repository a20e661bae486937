#!/usr/bin/env bash
# Installs what building the Windows program, driving it under Wine and packing the release need
# (Debian 12, amd64): the mingw-w64 compilers, 64- and 32-bit Wine (i386 multiarch), Xvfb with the X
# tools, x11vnc to look at a virtual display, zip, and the zh_CN locale. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh setup-wine cmake ninja-build make g++-mingw-w64-x86-64 g++-mingw-w64-i686 \
  binutils-mingw-w64 wine wine64 wine32:i386 xvfb xdotool x11-utils x11-apps x11vnc imagemagick zip unzip \
  locales fonts-wqy-zenhei fonts-wine

# Wine takes its ANSI code page from the locale: code page 936 needs zh_CN.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  sudo=()
  (($(id -u) == 0)) || sudo=(sudo)
  echo "setup-wine: generating the zh_CN locales"
  "${sudo[@]}" sed -i -E 's/^# ?(zh_CN.UTF-8 UTF-8)/\1/; s/^# ?(zh_CN.GBK GBK)/\1/' /etc/locale.gen
  "${sudo[@]}" locale-gen >/dev/null
fi
echo "setup-wine: ready"

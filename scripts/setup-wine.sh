#!/bin/sh
# Installs what building the Windows program and driving it under Wine need (Debian 12); safe to run again.
set -eu

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES="cmake ninja-build make g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64 \
  wine wine64 xvfb xdotool x11-utils x11-apps imagemagick locales fonts-wqy-zenhei fonts-wine"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "setup-wine: installing$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# Wine takes its ANSI code page from the locale: code page 936 needs zh_CN.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  $SUDO sed -i -E 's/^# ?(zh_CN.UTF-8 UTF-8)/\1/; s/^# ?(zh_CN.GBK GBK)/\1/' /etc/locale.gen
  $SUDO locale-gen
fi
echo "setup-wine: ready"

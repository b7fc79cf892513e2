#!/bin/sh
# Installs what building, running and testing Trovala needs on Debian 12; installs nothing
# that is already there. Works as root or through sudo.
set -e
pkgs="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev libx11-dev libxcb1-dev
libgtest-dev libgmock-dev libssl-dev
unzip zip dbus xvfb xauth python3 bfs fd-find clang-format
openbox xdotool x11-utils"
missing=""
for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing

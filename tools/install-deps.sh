#!/usr/bin/env bash
# Installs the Debian packages Vorrix needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang libclang-rt-14-dev
    libsdl2-dev libx11-dev libxtst-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libbullet-dev libjpeg-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick openbox # openbox: a window manager for the full-screen test
    libpng-dev zlib1g-dev desktop-file-utils appstream shared-mime-info dpkg-dev file # icons, install checks, package
    libegl-dev libegl-mesa0 # drawing videos without a display: Mesa's surfaceless EGL
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev # encoding videos
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

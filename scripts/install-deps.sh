#!/usr/bin/env bash
# Installs from Debian's packages what building, running and testing need.
set -euo pipefail

packages=(cmake g++ pkgconf libgtest-dev libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
          libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxrender-dev
          fontconfig-config fonts-dejavu-core juce-modules-source
          xvfb xauth x11-utils x11-apps netpbm xdotool iproute2 liblo-tools clang-14 libclang-rt-14-dev
          python3 libxfixes3 libxml2-utils)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

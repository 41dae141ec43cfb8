#!/usr/bin/env bash
# Installs from Debian's packages what is missing: for `run`, what building
# and running the application need; for `test` (the default), also what
# building and running the tests, the fuzzers and the screenshot need.
# Not as root, it names what is missing in one line and stops.
set -euo pipefail

build_and_run=(cmake g++ pkgconf libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
               libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxrender-dev
               fontconfig-config fonts-dejavu-core juce-modules-source)

# GoogleTest; windows under Xvfb, found and clicked with xwininfo and
# xdotool, the cursor read through XFixes by python3; oscdump for the wire
# tests; ip for the network namespaces; xmllint for the file tests;
# clang-14 and its sanitizer runtimes for the fuzzers; clang-format-14 for
# the formatting check; xwd and netpbm for the screenshot.
testing=(libgtest-dev xvfb xauth x11-utils x11-apps xdotool python3 libxfixes3 liblo-tools
         iproute2 libxml2-utils clang-14 libclang-rt-14-dev clang-format-14 netpbm)

case "${1:-test}" in
    run) packages=("${build_and_run[@]}") ;;
    test) packages=("${build_and_run[@]}" "${testing[@]}") ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
    echo "Missing packages, run as root to install them: ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

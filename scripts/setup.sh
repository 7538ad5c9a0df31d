#!/bin/sh
# Installs what a fresh Debian machine lacks, then configures and builds the suite.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ $# -gt 0 ] && shift

# Build tools and Qt; qt6-qpa-plugins brings the xcb, offscreen and vnc platforms;
# mplayer for the player; xvfb, xdotool and x11vnc for the start-up test and for
# running orvane without a display; clang with its sanitizer and libFuzzer runtimes
# for fuzz/; dpkg-dev for the package's library dependencies; librsvg2-bin draws the
# package's 48 px icons; desktop-file-utils and lintian check the package.
packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins fonts-dejavu-core
          mplayer xvfb xdotool x11vnc clang libclang-rt-14-dev dpkg-dev
          librsvg2-bin desktop-file-utils lintian"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi

cmake -S "$here" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel

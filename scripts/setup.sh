#!/bin/sh
# Installs what a fresh Debian machine lacks, then configures and builds the suite.
# Usage: scripts/setup.sh [--programs] [build-dir] [extra cmake arguments...]
#   --programs  builds only the programs and what they need, not the tests
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
targets=""
if [ "${1:-}" = "--programs" ]; then
    targets="--target programs"
    shift
fi
build=${1:-$here/build}
[ $# -gt 0 ] && shift

# What the build, the tests and the start scripts need, one line each.
packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core"
packages="$packages qt6-qpa-plugins"            # the xcb, offscreen and vnc platforms
packages="$packages qt6-wayland weston"         # the wayland platform; a headless compositor for its tests
packages="$packages mplayer"                    # the player
packages="$packages xvfb xdotool x11vnc"        # whole-program tests; orvane without a display
packages="$packages xauth socat"                # its X cookie and its VNC socket
packages="$packages openbox"                    # a window manager for the player's video test
packages="$packages libx11-dev"                 # the player tests' window-manager close
packages="$packages clang libclang-rt-14-dev"   # sanitizer and libFuzzer runtimes for fuzz/
packages="$packages dpkg-dev"                   # the package's library dependencies
packages="$packages librsvg2-bin"               # the package's 48 px icons
packages="$packages desktop-file-utils lintian" # the package's checks
packages="$packages acl attr"                   # setfacl and setfattr for the file-operation tests
packages="$packages nnn"                        # the reference of the panel benchmarks (bench/)
packages="$packages ccache"                     # rebuilds from any clone share compiled objects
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

# A compiler cache, where there is one, rebuilds the same sources quickly from
# any clone: paths under the source tree count relative to it.
cache=""
if command -v ccache >/dev/null 2>&1; then
    cache="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
# shellcheck disable=SC2086
cmake -S "$here" -B "$build" -G Ninja $cache "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --parallel $targets

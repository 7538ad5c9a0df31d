#!/bin/sh
# Builds the suite for 32-bit ARM (Debian's armhf) with Debian's cross toolchain
# and the armhf Qt libraries, runs its whole test suite under qemu-user (binfmt),
# and makes the armhf package beside the amd64 one.
# Usage: scripts/armhf.sh [--no-tests] [build-dir]   (default build-armhf/)
# Needs root (or sudo) for the packages and the binfmt registration.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
tests=yes
if [ "${1:-}" = --no-tests ]; then
    tests=no
    shift
fi
build=${1:-$here/build-armhf}
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# The build machine's own packages (code generators, Xvfb, MPlayer, ... for the tests).
"$here/scripts/setup.sh" "$here/build" >/dev/null

packages="crossbuild-essential-armhf qemu-user-static binfmt-support"
packages="$packages qt6-base-dev:armhf libx11-dev:armhf"  # what the suite links
packages="$packages qt6-wayland:armhf"                    # the tests' wayland platform
packages="$packages libvncserver1:armhf"                  # the VNC tests' password check
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    dpkg --print-foreign-architectures | grep -qx armhf || $sudo dpkg --add-architecture armhf
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi

# 32-bit ARM programs run through qemu-arm, the build's tools and the tests alike.
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
    $sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
[ -e /proc/sys/fs/binfmt_misc/qemu-arm ] || $sudo update-binfmts --enable qemu-arm

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/armhf-toolchain.cmake" >/dev/null
cmake --build "$build" --parallel
status=0
if [ "$tests" = yes ]; then
    (cd "$build" && ctest --output-on-failure --parallel "${TEST_JOBS:-6}") || status=1
fi
(cd "$build" && cpack >/dev/null)
ls "$build"/ezxsuite_*_armhf.deb
exit $status

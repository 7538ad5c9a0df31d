#!/bin/sh
# The device test: an emulated board with a 240 x 320 virtio-gpu framebuffer and
# a virtio keyboard, booting Debian's kernel on a root file system made from the
# Debian archive (mmdebstrap) with the suite's package installed. orvane starts at
# boot through the shipped systemd unit (packaging/device/), on Qt's linuxfb and
# evdev keyboard with the shipped keymap; the keys come through QEMU's QMP and
# the screen is read with screendump (scripts/board/drive.py). The pictures go to
# docs/ with --pictures.
#
# Usage: scripts/device-test.sh [--pictures] [--ci] [DEB]
#   DEB        the package to install (default: built with cpack in build/)
#   --ci       skip, with a line saying why, where the board cannot be made
#              here (no root, no KVM, no archive mirror, out of time)
# The board is x86_64 under KVM where /dev/kvm exists, else the armhf "virt"
# board under TCG (BOARD_ARCH=armhf chooses it; DEB must then be the armhf one).
# The root file system is kept in build/board/ and made anew when the package
# changes; the packages it was made from are kept in /var/cache/ezxsuite-board/
# (BOARD_CACHE), so a later run fetches only the archive's index.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
pictures=no
ci=no
deb=
for arg in "$@"; do
    case $arg in
        --pictures) pictures=yes ;;
        --ci) ci=yes ;;
        -*) echo "usage: $0 [--pictures] [--ci] [DEB]" >&2; exit 2 ;;
        *) deb=$(readlink -f "$arg") ;;
    esac
done
board=$here/build/board
mkdir -p "$board"

skip() {
    echo "device test: SKIPPED: $1"
    [ "$ci" = yes ] && exit 0
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "needs root (the root file system and its owners)"
if [ -z "${BOARD_ARCH:-}" ]; then
    if [ -w /dev/kvm ]; then BOARD_ARCH=amd64; else BOARD_ARCH=armhf; fi
fi
export BOARD_ARCH
cache=${BOARD_CACHE:-/var/cache/ezxsuite-board}/$BOARD_ARCH
# CI's whole run stays well under 20 minutes: the board has 5 to make it and 5 to run.
make_limit=900
[ "$ci" = yes ] && make_limit=300
case $BOARD_ARCH in
    amd64) qemu=qemu-system-x86_64 qemu_package=qemu-system-x86 kernel=linux-image-amd64 limit=1200 ;;
    armhf) qemu=qemu-system-arm qemu_package=qemu-system-arm kernel=linux-image-armmp-lpae limit=1500 ;;
    *) echo "BOARD_ARCH: amd64 or armhf" >&2; exit 2 ;;
esac
[ "$ci" = yes ] && limit=300
# Boots the kernel in folder $1 under KVM for a moment.
probe_kvm() {
    BOARD_IMAGE=/dev/null python3 "$here/scripts/board/drive.py" --probe-kvm "$1" >/dev/null 2>&1
}
no_kvm="KVM does not start a guest on this machine (nested virtualisation?); the board under TCG takes longer than CI allows (run scripts/device-test.sh by hand)"
[ "$ci" = yes ] && [ "$BOARD_ARCH" = armhf ] && skip "no /dev/kvm: the armhf board under TCG takes longer than CI allows"

# A kernel kept from an earlier run tells at once whether KVM runs a guest here.
if [ "$ci" = yes ] && [ -e "$cache/vmlinuz" ] && command -v $qemu >/dev/null; then
    probe_kvm "$cache" || skip "$no_kvm"
fi

missing=
for p in $qemu_package mmdebstrap e2fsprogs python3; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    { timeout 300 apt-get update -qq && DEBIAN_FRONTEND=noninteractive timeout 300 \
        apt-get install -y -qq --no-install-recommends $missing; } >"$board/install.log" 2>&1 \
        || skip "could not install$missing from the archive (see $board/install.log)"
fi

# Without a kept kernel CI fetches the kernel alone to ask KVM first, rather
# than make the whole board for a machine that cannot run it in time.
if [ "$ci" = yes ] && [ "$BOARD_ARCH" = amd64 ] && [ ! -e "$cache/vmlinuz" ]; then
    probe=$board/probe
    rm -rf "$probe" && mkdir -p "$probe"
    image=$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-[0-9].*\)$/\1/p' | head -n 1)
    if [ -n "$image" ] && (cd "$probe" && timeout 120 apt-get download -qq "$image" >/dev/null 2>&1); then
        dpkg-deb --fsys-tarfile "$probe"/*.deb | tar -x -C "$probe" --wildcards './boot/vmlinuz-*'
        cp "$probe"/boot/vmlinuz-* "$probe/vmlinuz"
        probe_kvm "$probe" || { rm -rf "$probe"; skip "$no_kvm"; }
    fi
    rm -rf "$probe"
fi

if [ -z "$deb" ]; then
    [ "$BOARD_ARCH" = amd64 ] || { echo "give the armhf package (scripts/armhf.sh builds it)" >&2; exit 2; }
    "$here/scripts/setup.sh" "$here/build" >/dev/null
    (cd "$here/build" && cpack >/dev/null)
    deb=$(ls -t "$here"/build/ezxsuite_*_amd64.deb | head -n 1)
fi
stamp=$(sha256sum "$deb" | cut -c1-16)-$BOARD_ARCH

if [ "$(cat "$board/root.stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "device test: making the root file system ($BOARD_ARCH, $(basename "$deb"))"
    rm -rf "$board/root" "$board/root.img" "$board/root.stamp"
    mkdir -p "$cache"
    # The packages are kept between runs; only the archive's index is fetched.
    if ! timeout "$make_limit" mmdebstrap --variant=minbase --architectures="$BOARD_ARCH" \
        --include="systemd,systemd-sysv,udev,kmod,procps,$kernel" \
        --aptopt='Acquire::Retries "3"' \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --essential-hook="$here/scripts/board/initramfs.sh \"\$1\"" \
        --setup-hook="sync-in $cache /var/cache/apt/archives" \
        --customize-hook="copy-in $deb /tmp" \
        --customize-hook="chroot \"\$1\" apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb")" \
        --customize-hook="sync-out /var/cache/apt/archives $cache" \
        --customize-hook="$here/scripts/board/prepare.sh \"\$1\"" \
        bookworm "$board/root" >"$board/mmdebstrap.log" 2>&1; then
        tail -n 5 "$board/mmdebstrap.log"
        skip "the root file system could not be made from the archive (see $board/mmdebstrap.log)"
    fi
    cp "$board"/root/boot/vmlinuz-* "$board/vmlinuz"
    cp "$board"/root/boot/initrd.img-* "$board/initrd.img"
    cp "$board/vmlinuz" "$board/initrd.img" "$cache/"
    mke2fs -q -t ext4 -L root -d "$board/root" "$board/root.img" 2G
    rm -rf "$board/root"
    echo "$stamp" >"$board/root.stamp"
fi

[ "$ci" = yes ] && { probe_kvm "$board" || skip "$no_kvm"; }

# A fresh copy of the image for every run: the run writes to it.
cp --sparse=always "$board/root.img" "$board/run.img"
shots=$board/shots
rm -rf "$shots"
status=0
BOARD_IMAGE=$board/run.img timeout "$limit" python3 "$here/scripts/board/drive.py" "$board" "$shots" || status=$?
rm -f "$board/run.img"
if [ "$status" -ne 0 ]; then
    [ "$status" -eq 124 ] && echo "device test: FAILED: out of time (${limit} s)"
    echo "device test: FAILED (the screens it saw are in $shots)"
    exit 1
fi
if [ "$pictures" = yes ]; then
    for shot in device-orvane device-orvane-held-5 device-orvane-options device-vantor-picker; do
        cp "$shots/$shot.png" "$here/docs/"
    done
    echo "device test: pictures in docs/"
fi

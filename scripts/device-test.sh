#!/bin/sh
# The device test: an emulated board with a 240 x 320 virtio-gpu framebuffer and
# a virtio keyboard, booting Debian's kernel on a root file system made from the
# Debian archive (mmdebstrap) with the suite's package installed. orvane starts at
# boot through the shipped systemd unit (packaging/device/), on Qt's linuxfb and
# evdev keyboard with the shipped keymap; the keys come through QEMU's QMP and
# the screen is read with screendump (scripts/board/drive.py). The pictures go to
# docs/ with --pictures.
#
# Usage: scripts/device-test.sh [--pictures] [--ci] [--arch=amd64|armhf] [DEB]
#   DEB        the package to install (default: made with cpack in build/, or
#              in build-armhf/ for armhf: scripts/armhf.sh builds it)
#   --arch     the board: amd64 (x86_64, under KVM where KVM starts a guest,
#              else TCG; the default) or armhf (the "virt" board, a Cortex-A15,
#              under TCG); BOARD_ARCH says the same
#   --ci       skip, with a line saying why, where the board cannot be made
#              here (no root, no KVM, no archive mirror, out of time)
# Each board is kept in build/board/ARCH/: its base root file system (Debian,
# the kernel, the package's libraries) until the package's dependencies change,
# its image with the package until the package changes. The packages the base
# was made from are kept in /var/cache/ezxsuite-board/ARCH/ (BOARD_CACHE), so
# a later base fetches only the archive's index.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
pictures=no
ci=no
deb=
for arg in "$@"; do
    case $arg in
        --pictures) pictures=yes ;;
        --ci) ci=yes ;;
        --arch=*) BOARD_ARCH=${arg#--arch=} ;;
        -*) echo "usage: $0 [--pictures] [--ci] [--arch=amd64|armhf] [DEB]" >&2; exit 2 ;;
        *) deb=$(readlink -f "$arg") ;;
    esac
done

skip() {
    echo "device test: SKIPPED: $1"
    [ "$ci" = yes ] && exit 0
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "needs root (the root file system and its owners)"
BOARD_ARCH=${BOARD_ARCH:-amd64}
export BOARD_ARCH
board=$here/build/board/$BOARD_ARCH
mkdir -p "$board"
cache=${BOARD_CACHE:-/var/cache/ezxsuite-board}/$BOARD_ARCH
# CI's whole run stays well under 20 minutes: the board has 5 to make it and 5 to run.
make_limit=900
# Under qemu-user every package script of the armhf base runs emulated.
[ "$BOARD_ARCH" = armhf ] && make_limit=2400
[ "$ci" = yes ] && make_limit=300
case $BOARD_ARCH in
    amd64) qemu=qemu-system-x86_64 qemu_package=qemu-system-x86 kernel=linux-image-amd64 limit=1200 ;;
    # The armhf root's package scripts run on this machine through qemu-user.
    armhf) qemu=qemu-system-arm qemu_package="qemu-system-arm qemu-user-static binfmt-support arch-test" kernel=linux-image-armmp limit=1500 ;;
    *) echo "BOARD_ARCH: amd64 or armhf" >&2; exit 2 ;;
esac
[ "$ci" = yes ] && limit=300
# Boots the kernel in folder $1 under KVM for a moment.
probe_kvm() {
    BOARD_IMAGE=/dev/null python3 "$here/scripts/board/drive.py" --probe-kvm "$1" >/dev/null 2>&1
}
no_kvm="KVM does not start a guest on this machine (nested virtualisation?); the board under TCG takes longer than CI allows (run scripts/device-test.sh by hand)"
[ "$ci" = yes ] && [ "$BOARD_ARCH" = armhf ] && skip "the armhf board needs the armhf build (scripts/armhf.sh), longer than CI allows"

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
if [ "$BOARD_ARCH" = armhf ]; then
    [ -e /proc/sys/fs/binfmt_misc/register ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    [ -e /proc/sys/fs/binfmt_misc/qemu-arm ] || update-binfmts --enable qemu-arm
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
    made=$here/build
    if [ "$BOARD_ARCH" = armhf ]; then
        made=$here/build-armhf
        [ -e "$made/CMakeCache.txt" ] || { echo "no armhf build: scripts/armhf.sh --no-tests makes it" >&2; exit 2; }
    else
        "$here/scripts/setup.sh" "$made" >/dev/null
    fi
    (cd "$made" && cmake --build . >/dev/null && cpack >/dev/null)
    deb=$(ls -t "$made"/ezxsuite_*_"$BOARD_ARCH".deb | head -n 1)
fi
# mmdebstrap mounts /proc, /sys and /dev in the root it makes; a run cut short
# (timeout, ^C) may leave them behind.
unmount_root() {
    for mount in $(findmnt -rn -o TARGET | grep "^$board/" | sort -r); do
        umount -l "$mount" || true
    done
}
# The base (Debian, the kernel and the package's libraries) is made once for
# each set of packages; the package itself goes into a copy of it at every
# change, which under qemu-user (armhf) takes seconds instead of minutes.
libraries=$(dpkg-deb -f "$deb" Depends | sed -e 's/([^)]*)//g' -e 's/|[^,]*//g' -e 's/ //g')
include="systemd,systemd-sysv,udev,kmod,procps,$kernel,$libraries"
base_stamp=$(echo "$include" | sha256sum | cut -c1-16)-$BOARD_ARCH
# The image also holds what prepare.sh sets up: a change there makes it again.
stamp=$base_stamp-$(cat "$deb" "$here/scripts/board/prepare.sh" | sha256sum | cut -c1-16)
trap unmount_root EXIT
trap 'exit 1' INT TERM HUP

if [ "$(cat "$board/base.stamp" 2>/dev/null)" != "$base_stamp" ]; then
    echo "device test: making the base root file system ($BOARD_ARCH)"
    unmount_root
    rm -rf "$board/base.tar" "$board/base.stamp" "$board/tmp"
    mkdir -p "$cache" "$board/tmp"
    # The packages are kept between runs; only the archive's index is fetched.
    # Its work stays in the board's folder, where no test looks (TMPDIR); dpkg
    # skips its syncs and the manuals and translations nothing here reads.
    if ! TMPDIR=$board/tmp timeout "$make_limit" mmdebstrap --variant=minbase --architectures="$BOARD_ARCH" \
        --include="$include" \
        --aptopt='Acquire::Retries "3"' \
        --dpkgopt=force-unsafe-io \
        --dpkgopt='path-exclude=/usr/share/man/*' --dpkgopt='path-exclude=/usr/share/locale/*' \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --essential-hook="$here/scripts/board/initramfs.sh \"\$1\"" \
        --setup-hook="sync-in $cache /var/cache/apt/archives" \
        --customize-hook="sync-out /var/cache/apt/archives $cache" \
        bookworm "$board/base.tar" >"$board/mmdebstrap.log" 2>&1; then
        tail -n 5 "$board/mmdebstrap.log"
        skip "the root file system could not be made from the archive (see $board/mmdebstrap.log)"
    fi
    rm -rf "$board/tmp"
    echo "$base_stamp" >"$board/base.stamp"
fi

if [ "$(cat "$board/root.stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "device test: installing $(basename "$deb") in the board's root file system"
    rm -rf "$board/root" "$board/root.img" "$board/root.stamp"
    mkdir "$board/root"
    tar -C "$board/root" -xf "$board/base.tar"
    cp "$deb" "$board/root/tmp/"
    chroot "$board/root" dpkg -i "/tmp/$(basename "$deb")" >"$board/install.log" 2>&1 \
        || { tail -n 5 "$board/install.log"; echo "device test: FAILED: the package does not install" >&2; exit 1; }
    rm "$board/root/tmp/$(basename "$deb")"
    "$here/scripts/board/prepare.sh" "$board/root" >>"$board/install.log" 2>&1
    cp "$board"/root/boot/vmlinuz-* "$board/vmlinuz"
    cp "$board"/root/boot/initrd.img-* "$board/initrd.img"
    cp "$board/vmlinuz" "$board/initrd.img" "$cache/"
    truncate -s 2G "$board/root.img"
    mke2fs -q -t ext4 -L root -d "$board/root" "$board/root.img"
    rm -rf "$board/root"
    echo "$stamp" >"$board/root.stamp"
fi
trap - EXIT INT TERM HUP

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

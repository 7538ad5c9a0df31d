#!/bin/sh
# Keeps the board's initramfs small and quick to make: only the drivers that
# reach its root file system, instead of most of the kernel's modules.
set -eu
root=$1
mkdir -p "$root/etc/initramfs-tools/conf.d" "$root/etc/initramfs-tools/hooks"
echo MODULES=list >"$root/etc/initramfs-tools/conf.d/board.conf"
cat >"$root/etc/initramfs-tools/hooks/board" <<'HOOK'
#!/bin/sh
[ "${1:-}" = prereqs ] && exit 0
. /usr/share/initramfs-tools/hook-functions
for module in virtio_pci virtio_mmio virtio_blk ext4; do
    force_load "$module" || true
done
HOOK
chmod +x "$root/etc/initramfs-tools/hooks/board"

#!/bin/sh
# Makes the board's root file system ($1, with the suite installed) start orvane
# at boot as a device would: the shipped unit, as the user "handset". Besides: a
# root shell on the serial line for the test, and a phone tree to copy in.
set -eu
root=$1
examples=$root/usr/share/doc/ezxsuite/examples

echo board >"$root/etc/hostname"
echo "/dev/vda / ext4 defaults 0 1" >"$root/etc/fstab"
chroot "$root" useradd --create-home --groups video,input handset

cp "$examples/ezxsuite-device@.service" "$root/etc/systemd/system/"
chroot "$root" systemctl enable ezxsuite-device@orvane.service
for program in orvane vantor; do
    mkdir -p "$root/etc/systemd/system/ezxsuite-device@$program.service.d"
    # The programs tell when their first frame is on the screen.
    printf '[Service]\nEnvironment=EZX_FIRST_FRAME=1\n' \
        >"$root/etc/systemd/system/ezxsuite-device@$program.service.d/test.conf"
done
printf '[Service]\nExecStart=\nExecStart=/usr/lib/ezxsuite/ezxsuite-device vantor -p /usr/bin/mplayer -d /home/handset/media\n' \
    >"$root/etc/systemd/system/ezxsuite-device@vantor.service.d/arguments.conf"

mkdir -p "$root/etc/systemd/system/serial-getty@.service.d"
printf '[Service]\nExecStart=\nExecStart=-/sbin/agetty --autologin root --noclear --keep-baud 115200,38400,9600 %%I linux\n' \
    >"$root/etc/systemd/system/serial-getty@.service.d/autologin.conf"

home=$root/home/handset
mkdir -p "$home/phone" "$home/card" "$home/media" "$home/.local/share/ezxsuite/orvane" "$home/.config/vantor"
echo "Shopping: bread, milk" >"$home/phone/notes.txt"
head -c 2048 /dev/urandom >"$home/phone/photo.png"
for name in "Morning tone.wav" "Ring.ogg" "Voice memo.mp3"; do
    head -c 4096 /dev/zero >"$home/media/$name"
done
# As a first start on a desktop writes them (packaging/ezxsuite-start): the
# other panel shows a copy at once, a status line, and English in every program.
cat >"$home/.local/share/ezxsuite/orvane/Selvant.cfg" <<'CFG'
[General]
TwoPanels = 1
HoldTime = 1000
AutoUpdate = 1
StatusLine = 1
Lang = English.lng
[Panel1]
Default = /home/handset/phone
[Panel2]
Default = /home/handset/card
CFG
printf '[General]\nLang = English.lng\n' >"$home/.config/vantor/vantor.cfg"
chroot "$root" chown -R handset:handset /home/handset

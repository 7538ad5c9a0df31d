#!/bin/sh
# Makes the README's pictures in docs/ from the programs of a build, with
# tools/screenshot (Xvfb and the programs' keypad socket).
# Usage: tools/screenshot/readme-pictures.sh [build-dir]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
shoot=$build/tools/screenshot/screenshot
docs=$here/docs
# A fixed, short folder, since the pictures show its paths.
work=${TMPDIR:-/tmp}/phone
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$docs"

# orvane in a program folder of its own: English texts, the demo phone tree,
# a few bookmarks and one large file to copy.
prog=$work/orvane
mkdir "$prog"
cp -r "$build/programs/orvane/." "$prog/"
demo=$prog/demo
cat >"$prog/Selvant.cfg" <<END
[General]
TwoPanels = 1
UseLastPath = 0
StatusLine = 1
Lang = English.lng
[Panel1]
Default = $demo/ezxlocal
LastPath = $demo/ezxlocal
[Panel2]
Default = $demo/mmca1
LastPath = $demo/mmca1
END
printf 'Music||%s\nPhotos||%s\nDownloads||%s\n' "$demo/mmca1/Music" "$demo/mmca1/Photos" \
    "$demo/ezxlocal/download" >"$prog/bookmarks.lst"
truncate -s 3G "$demo/ezxlocal/holiday.mp4"
# A folder of 20,000 photos of 4,000 bytes: its copy lasts long enough for its box.
mkdir "$demo/ezxlocal/DCIM"
head -c 80000000 /dev/zero | (cd "$demo/ezxlocal/DCIM" && split -a 5 -d -b 4000 --additional-suffix=.jpg - P)

cd "$work"
"$shoot" key:Down key:Down shot:"$docs/orvane-panels.png" -- "$prog/orvane"
"$shoot" key:9 shot:"$docs/orvane-bookmarks.png" -- "$prog/orvane"
# Find by typing in the photos: key 4, then 5 7 4 for "jpg" (the letters on
# those keys).
"$shoot" key:Right key:Down key:Down key:Down key:Return key:4 key:5 key:7 key:4 shot:"$docs/orvane-find.png" -- "$prog/orvane"
"$shoot" key:Down key:5 key:Return wait:1500 shot:"$docs/orvane-copy.png" -- "$prog/orvane"

# The launcher and vantor in English too: Lang in the launcher's [SETTINGS],
# and in a vantor.cfg of the pictures' own (where vantor also keeps its
# positions).
cp -r "$build/programs/tablaunch-navmenus" "$work/tablaunch-navmenus"
sed -i 's/^\[SETTINGS\]$/[SETTINGS]\nLang = English.lng/' "$work/tablaunch-navmenus/Tamberlit.cfg"
mkdir -p "$work/config/vantor"
printf '[General]\nLang = English.lng\n' >"$work/config/vantor/vantor.cfg"
export XDG_CONFIG_HOME="$work/config"
"$shoot" key:Right shot:"$docs/tablaunch-navmenus.png" -- "$work/tablaunch-navmenus/tablaunch-navmenus"
cp -r "$build/programs/vantor/demo-media" "$work/Media"
"$shoot" key:Down shot:"$docs/vantor-picker.png" -- "$build/programs/vantor/vantor" -p /bin/true -d "$work/Media"
# vantor on the real MPlayer (sound and picture off), on a picked folder of two
# tones: playing with the volume up twice, then paused and muted.
mkdir "$work/Music"
cp "$work/Media/Tone 440 Hz.wav" "$work/Media/Tones/Tone 880 Hz.wav" "$work/Music/"
"$shoot" key:Down key:Return wait:1500 key:PgUp key:PgUp wait:600 shot:"$docs/vantor-playing.png" key:M \
    key:Return wait:900 shot:"$docs/vantor-paused.png" -- \
    "$build/programs/vantor/vantor" -p "$(command -v mplayer)" -h "$work/" -d "$work/Music" -- -ao null -vo null
# A file given alone, after a seek past its end.
"$shoot" wait:1200 key:Right wait:1500 shot:"$docs/vantor-ended.png" -- \
    "$build/programs/vantor/vantor" -p "$(command -v mplayer)" -h "$work/" -- -ao null -vo null "$work/Media/Tone 440 Hz.wav"
# A picture inside vantor's window: 64 x 48 frames of noise (YUV4MPEG2).
video=$work/Media/noise.y4m
printf 'YUV4MPEG2 W64 H48 F10:1 Ip A1:1 C420jpeg\n' >"$video"
i=0
while [ $i -lt 100 ]; do
    printf 'FRAME\n' >>"$video"
    head -c 3072 /dev/urandom >>"$video"
    head -c 1536 /dev/zero | tr '\0' '\200' >>"$video"
    i=$((i + 1))
done
"$shoot" wait:3500 shot:"$docs/vantor-video.png" -- \
    "$build/programs/vantor/vantor" -p "$(command -v mplayer)" -h "$work/" -- -ao null -vo x11 "$video"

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

cd "$work"
"$shoot" key:Down key:Down shot:"$docs/orvane-panels.png" -- "$prog/orvane"
"$shoot" key:9 shot:"$docs/orvane-bookmarks.png" -- "$prog/orvane"
"$shoot" key:Down key:Down key:Down key:5 key:Return wait:600 shot:"$docs/orvane-copy.png" -- "$prog/orvane"

"$shoot" key:Right shot:"$docs/tablaunch-navmenus.png" -- "$build/programs/tablaunch-navmenus/tablaunch-navmenus"
cp -r "$build/programs/vantor/demo-media" "$work/Media"
"$shoot" key:Down shot:"$docs/vantor-picker.png" -- "$build/programs/vantor/vantor" -p /bin/true -d "$work/Media"
# vantor on the real MPlayer (sound and picture off): playing with the volume up
# twice, paused and muted, then after a seek past the end.
"$shoot" wait:1200 key:PgUp key:PgUp wait:400 shot:"$docs/vantor-playing.png" key:M key:Return wait:700 \
    shot:"$docs/vantor-paused.png" key:Return wait:300 key:Right wait:1500 shot:"$docs/vantor-ended.png" -- \
    "$build/programs/vantor/vantor" -p "$(command -v mplayer)" -h "$work/" -- -ao null -vo null "$work/Media/Tone 440 Hz.wav"

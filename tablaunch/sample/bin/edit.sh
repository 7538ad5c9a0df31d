#!/bin/sh
# Opens the launcher's configuration file with the desktop's editor.
dir=$(cd "$(dirname "$0")/.." && pwd)
for name in Tamberlit.cfg Hovenmark.cfg; do
    [ -f "$dir/$name" ] && exec "$(dirname "$0")/run.sh" xdg-open "$dir/$name"
done

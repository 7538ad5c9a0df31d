#!/bin/sh
# Plays the demo phone tree's music in vantor, beside the launcher.
here=$(cd "$(dirname "$0")/../.." && pwd)
exec "$here/vantor/vantor" -p "$(command -v mplayer)" -d "$here/orvane/demo/mmca1/Music"

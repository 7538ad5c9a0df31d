#!/bin/sh
# Sets "KEY = VALUE" in [GROUP] of the launcher's configuration file in the program
# folder (the folder above this script), replacing the file in one step.
# Usage: set-entry.sh GROUP KEY VALUE
set -eu
dir=$(cd "$(dirname "$0")/.." && pwd)
cfg=
for name in Tamberlit.cfg Hovenmark.cfg; do
    [ -f "$dir/$name" ] && cfg=$dir/$name
done
[ -n "$cfg" ] || exit 1
tmp=$cfg.tmp.$$
awk -v group="$1" -v key="$2" -v value="$3" '
    /^\[.*\][ \t\r]*$/ { in_group = ($0 ~ "^\\[" group "\\]") }
    in_group && $0 ~ "^" key "[ \t]*=" { print key " = " value; next }
    { print }
' "$cfg" >"$tmp"
mv "$tmp" "$cfg"

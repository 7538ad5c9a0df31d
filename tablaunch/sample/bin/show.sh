#!/bin/sh
# Runs a command in the program folder and shows the first line of what it prints as
# the text of an entry.
# Usage: show.sh GROUP KEY COMMAND [ARGUMENT...]
group=$1
key=$2
shift 2
cd "$(dirname "$0")/.." || exit 1
line=$("$@" 2>&1 | head -n 1)
exec bin/set-entry.sh "$group" "$key" "$line"

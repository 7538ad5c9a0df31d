#!/bin/sh
# Runs a command and shows the first line of what it prints as the text of an entry.
# Usage: show.sh GROUP KEY COMMAND [ARGUMENT...]
group=$1
key=$2
shift 2
line=$("$@" 2>&1 | head -n 1)
exec "$(dirname "$0")/set-entry.sh" "$group" "$key" "$line"

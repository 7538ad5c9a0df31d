#!/bin/sh
# Counts how often it ran and shows the count as the text of an entry; with "reset"
# the count starts again.
# Usage: count.sh GROUP KEY [reset]
here=$(dirname "$0")
state=$here/../counter
n=0
[ -f "$state" ] && n=$(cat "$state")
if [ "${3:-}" = reset ]; then n=0; else n=$((n + 1)); fi
echo "$n" >"$state"
exec "$here/set-entry.sh" "$1" "$2" "Выбрано раз: $n"

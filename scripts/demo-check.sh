#!/bin/sh
# Checks the demo as a newcomer first meets it: starts scripts/orvane.sh as the
# README says, on a 240x320 X server of its own with no window manager, walks
# by keys to a demo text file, checks that key 3 (view) and then Return each
# open it, ends orvane with its right soft key and leaves nothing running.
# In a fresh clone this is the first build: orvane.sh builds the programs into
# build/ (and, the check makes sure, nothing else), which test.sh then completes.
# Usage: scripts/demo-check.sh [DISPLAY-NUMBER]   (default: a free one)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
demo=$build/programs/orvane/demo
file=$demo/ezxlocal/mystuff/Documents/list.txt
# The keys that bring the cursor there from the demo's first screen: Down to
# "mystuff", into it, Down to "Documents", into it, Down to "list.txt".
walk="Down Down Return Down Return Down"

say() { echo "demo-check: $*"; }

if opener=$(command -v xdg-open); then
    say "skipped: the desktop's own $opener opens the demo's files here, not the demo's viewer"
    exit 0
fi
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { say "FAILED: needs $tool (scripts/setup.sh installs it)"; exit 1; }
done
fresh=no
[ -e "$build" ] || fresh=yes

work=$(mktemp -d "${TMPDIR:-/tmp}/demo-check.XXXXXXXX")
# The runtime folder of this run: ezx-am's socket lies there, apart from any
# other ezx-am of this user.
runtime=$work/runtime
mkdir -m 700 "$runtime"
log=$work/opened
xvfb="" orvane=""

# Every process this run starts (orvane, the ezx-am it starts, the viewers)
# inherits the name of the viewer's log; nothing else has it.
ours() {
    grep -lszxF "DEMO_VIEWER_LOG=$log" /proc/[0-9]*/environ | sed 's|^/proc/\([0-9]*\)/environ$|\1|'
}
alive() {
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ]
}
gone() { ! alive "$1"; }
noneLeft() { [ -z "$(ours)" ]; }
cleanup() {
    status=$?
    trap '' INT TERM HUP
    pids=$(ours)
    # shellcheck disable=SC2086  # one word per process
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
    i=0
    while ! noneLeft && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    pids=$(ours)
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
    say "FAILED: $*"
    [ ! -s "$log" ] || { say "what the demo's viewer opened:"; sed 's/^/  /' "$log"; }
    say "the last lines orvane.sh printed:"
    tail -n 20 "$work/orvane.out" 2>/dev/null | sed 's/^/  /'
    exit 1
}

# Until, for at most $1 tenths of a second, the command after it succeeds.
within() {
    limit=$1
    shift
    i=0
    until "$@"; do
        i=$((i + 1))
        [ $i -lt "$limit" ] || return 1
        sleep 0.1
    done
}

# -displayfd: Xvfb says when it accepts clients (and which display it took);
# -noreset: it keeps serving when its last client goes.
if [ $# -gt 0 ]; then set -- ":$1"; fi
Xvfb "$@" -displayfd 3 -screen 0 240x320x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
within 100 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY

begun=$(date +%s)
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u EZX_QCOP_SOCKET -u EZX_KEYFEED XDG_RUNTIME_DIR="$runtime" \
    DEMO_VIEWER_LOG="$log" "$here/scripts/orvane.sh" >"$work/orvane.out" 2>&1 &
orvane=$!

# orvane.sh builds first, then becomes orvane (exec): its window is the sign.
window=""
while [ -z "$window" ]; do
    alive "$orvane" || fail "orvane.sh ended before orvane showed a window"
    [ $(($(date +%s) - begun)) -lt 1800 ] || fail "no orvane window after 30 minutes"
    sleep 0.2
    window=$(xdotool search --onlyvisible --pid "$orvane" 2>/dev/null | head -n 1)
done
say "orvane.sh showed orvane after $(($(date +%s) - begun)) s$([ $fresh = no ] || echo ', the build included')"
if [ $fresh = yes ]; then
    tests=$(find "$build" -name 'tst_*' -type f | head -n 3)
    [ -z "$tests" ] || fail "orvane.sh built more than the programs, e.g. $tests"
fi

# Opened: the log names the file, and a window titled with its name shows.
title="^$(basename "$file" | sed 's/[.]/[.]/g')\$"
opened() {
    grep -qxF "$1 $file" "$log" 2>/dev/null || return 1
    viewer=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$viewer" ]
}
closeViewer() {
    pid=$(xdotool getwindowpid "$viewer") || fail "the viewer's window has no process id"
    xdotool windowfocus --sync "$viewer" key Escape
    within 100 gone "$pid" || fail "the viewer did not close on Escape"
}
keys() { xdotool windowfocus --sync "$window" key --delay 150 "$@"; }

# shellcheck disable=SC2086  # one word per key
keys $walk 3
within 150 opened viewer || fail "key 3 (view) did not open $file in the demo's viewer"
say "key 3 opened $file in the demo's viewer"
closeViewer

keys Return
within 150 opened xdg-open || fail "Return did not open $file through the demo's xdg-open"
manager=""
for pid in $(ours); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != ezx-am ] || manager=$pid
done
[ -n "$manager" ] || fail "Return opened the file without ezx-am, which orvane starts to open files"
say "Return opened it through ezx-am (started by orvane) and the demo's xdg-open"
closeViewer

# The right soft key ends orvane; ezx-am serves on until it is ended.
keys Escape
within 100 gone "$orvane" || fail "orvane did not end on its right soft key"
status=0
wait "$orvane" || status=$?
orvane=""
[ $status -eq 0 ] || fail "orvane ended with status $status"
kill "$manager"
within 50 noneLeft || fail "still running after orvane and ezx-am ended: $(ours)"
say "passed in $(($(date +%s) - begun)) s"

#!/bin/sh
# Sets up and builds the suite, then starts orvane on the demo phone tree.
# Without a display, orvane runs on a virtual screen served over VNC on 127.0.0.1.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
"$here/scripts/setup.sh" "$build"
program=$build/programs/orvane/orvane

# On a Wayland desktop, Qt's wayland platform (X through Xwayland only if that fails).
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-"wayland;xcb"} exec "$program" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$program" "$@"
fi

# Qt's own vnc platform (Qt 6.4) listens on every network interface, so the
# screen is served by x11vnc instead, which listens on the loopback address only.
n=20
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
port=$((5900 + n))
Xvfb ":$n" -screen 0 240x320x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
vnc=""
trap 'kill $vnc $xvfb 2>/dev/null || true' EXIT INT TERM
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
x11vnc -display ":$n" -localhost -rfbport "$port" -forever -shared -nopw -quiet >/dev/null 2>&1 &
vnc=$!
echo "No display: orvane runs on a virtual 240x320 screen."
echo "Connect a VNC viewer to 127.0.0.1:$port (for example: vncviewer 127.0.0.1::$port)."
echo "From another machine, tunnel it first: ssh -L $port:127.0.0.1:$port <this machine>"
DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$program" "$@"

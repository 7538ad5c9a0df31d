#!/bin/sh
# Sets up and builds the suite, then starts orvane on the demo phone tree.
# Without a display, orvane runs on a virtual screen served over VNC on 127.0.0.1.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
"$here/scripts/setup.sh" --programs "$build"
program=$build/programs/orvane/orvane
# Where the desktop has no opener, the demo's viewer opens files on Return.
command -v xdg-open >/dev/null 2>&1 || PATH=$build/programs/orvane/demo/bin:$PATH
export PATH

# On a Wayland desktop, Qt's wayland platform (X through Xwayland only if that fails).
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-"wayland;xcb"} exec "$program" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$program" "$@"
fi

# Qt's own vnc platform (Qt 6.4) listens on every network interface, so the
# screen is served by x11vnc instead, which listens on the loopback address only.
# That keeps other machines out, not the other users of this one: the X server
# admits only clients holding its cookie and the VNC screen asks for a password,
# both kept in a folder only this user can open. Everything made here goes again
# when orvane ends or the script is stopped, or killed outright: each server has
# a parent-death signal, and a watcher removes the folder once nothing holds its
# lock (the script and the servers hold it; orvane, whose children are not ours
# to wait for, does not).
dir="" xvfb="" vnc="" relay="" orvane=""
cleanup() {
    trap '' INT TERM HUP
    exec 9>&-
    # x11vnc tidies up inside its signal handler and can hang there; none of
    # that matters once the X server goes, so it is killed outright.
    [ -z "$vnc" ] || kill -KILL "$vnc" 2>/dev/null || true
    # $!: the job a signal came right after, before its number was kept.
    for pid in $orvane $relay $xvfb ${!-}; do kill "$pid" 2>/dev/null || true; done
    wait
    [ -z "$dir" ] || rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

runtime=${XDG_RUNTIME_DIR:-}
if [ -z "$runtime" ] || [ ! -d "$runtime" ] || [ ! -O "$runtime" ]; then runtime=${TMPDIR:-/tmp}; fi
# Folders of runs that were killed outright: nothing holds their lock.
for old in "$runtime"/orvane-screen.*; do
    if [ -d "$old" ] && [ -O "$old" ] && [ -f "$old/lock" ]; then flock -n "$old/lock" rm -rf "$old" || true; fi
done
dir=$(mktemp -d "$runtime/orvane-screen.XXXXXXXX")
exec 9>"$dir/lock"
flock -n 9
(trap '' INT TERM HUP; exec 9>&-; flock "$dir/lock" rm -rf "$dir") >/dev/null 2>&1 &

# The user's own VNC password, if only they can read it; else a new random one.
passwd=""
for own in "${XDG_CONFIG_HOME:-${HOME:-/nonexistent}/.config}/tigervnc/passwd" "${HOME:-/nonexistent}/.vnc/passwd"; do
    [ -f "$own" ] && [ -O "$own" ] || continue
    case $(stat -L -c %a "$own") in
        *00) passwd=$own; break ;;
        *) echo "Not using $own: other users can read it." >&2 ;;
    esac
done
if [ -z "$passwd" ]; then
    passwd=$dir/passwd
    # Through a pipe, not the command line, where other users could see it.
    password=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 8)
    (umask 077 && printf '%s\n%s\ny\n' "$password" "$password" | x11vnc -storepasswd "$passwd" >/dev/null 2>&1) || true
    password=""
    [ -s "$passwd" ] || { echo "Could not write the VNC password file $passwd." >&2; exit 1; }
fi

# Another server may take a free display number before Xvfb does; Xvfb then
# fails and the next number is tried. -displayfd tells when it accepts clients.
xauthority=$dir/xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
n=20
tries=0
while :; do
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    rm -f "$xauthority" "$dir/display"
    (umask 077 && printf 'add :%s . %s\n' "$n" "$cookie" | xauth -q -f "$xauthority" source - 2>/dev/null)
    [ -s "$xauthority" ] || { echo "Could not write the X cookie file $xauthority." >&2; exit 1; }
    setpriv --pdeathsig TERM Xvfb ":$n" -screen 0 240x320x24 -nolisten tcp -auth "$xauthority" -displayfd 3 3>"$dir/display" >/dev/null 2>&1 &
    xvfb=$!
    while [ ! -s "$dir/display" ] && kill -0 "$xvfb" 2>/dev/null; do sleep 0.05; done
    [ -s "$dir/display" ] && break
    xvfb=""
    n=$((n + 1))
    tries=$((tries + 1))
    [ "$tries" -lt 10 ] || { echo "Xvfb could not start a virtual screen." >&2; exit 1; }
done

# -norc: the security options here are not to be changed by an ~/.x11vncrc.
# -noshm: x11vnc is killed outright at the end, which would leave its shared
# memory segments behind for good; a 240 x 320 screen needs none.
setpriv --pdeathsig KILL x11vnc -norc -noshm -display ":$n" -auth "$xauthority" -localhost -autoport $((5900 + n)) -rfbauth "$passwd" \
    -forever -shared -quiet >"$dir/port" 2>/dev/null &
vnc=$!
while ! grep -q '^PORT=' "$dir/port" && kill -0 "$vnc" 2>/dev/null; do sleep 0.05; done
port=$(sed -n 's/^PORT=//p' "$dir/port")
[ -n "$port" ] || { echo "x11vnc could not serve the virtual screen." >&2; exit 1; }

# x11vnc's own -unixsock turns local clients away when it listens on the
# loopback address only, so a relay serves the socket; the folder's mode
# keeps other users from it.
# A socket's address holds 107 bytes; a longer path (a deep TMPDIR) gets none.
socket=$dir/vnc.socket
if [ "$(printf %s "$socket" | wc -c)" -lt 108 ]; then
    setpriv --pdeathsig TERM socat "UNIX-LISTEN:$socket,fork" "TCP4:127.0.0.1:$port" 2>/dev/null &
    relay=$!
    i=0
    while [ ! -S "$socket" ] && [ $i -lt 40 ] && kill -0 "$relay" 2>/dev/null; do sleep 0.05; i=$((i + 1)); done
fi

echo "No display: orvane runs on a virtual 240x320 screen, served over VNC on 127.0.0.1 port $port."
echo "The screen asks for the VNC password in $passwd, which only you can read. Connect with"
echo "  vncviewer -passwd $passwd 127.0.0.1::$port"
if [ -S "$socket" ]; then
    echo "or, through a socket only you can open (TigerVNC's viewer):"
    echo "  vncviewer -passwd $passwd $socket"
elif [ -z "$relay" ]; then
    echo "No VNC socket: its path would be longer than a socket's address holds."
fi
echo "From another machine, tunnel it first: ssh -L $port:127.0.0.1:$port <this machine>"
echo "Programs of yours reach the screen with DISPLAY=:$n XAUTHORITY=$xauthority"
DISPLAY=":$n" XAUTHORITY="$xauthority" QT_QPA_PLATFORM=xcb setpriv --pdeathsig TERM "$program" "$@" 9>&- &
orvane=$!
status=0
wait "$orvane" || status=$?
orvane=""
exit "$status"

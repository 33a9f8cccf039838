#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wayland.sh COMMAND...: runs COMMAND beside a private Wayland compositor and no X server at all:
# weston's headless backend on a 1920x1080 output (or the size SENT_SCREEN gives), drawn by its
# CPU renderer so that a screenshot shows what the windows drew, without Xwayland, with its debug
# protocol on so that weston-screenshooter may take the screen. DISPLAY is unset and
# WAYLAND_DISPLAY names the compositor's socket by its full path, which anyone may connect to
# (in-clean-system.sh hands it on to the clean system's pupil). Stops weston afterwards and exits
# with COMMAND's status.
#
# No keyboard or pointer reaches that compositor, so a test types through the accessibility bus:
# one private bus, on an abstract socket that the clean system reaches too (SENT_PUPIL_BUS, see
# in-clean-system.sh), serves as the session bus and as the accessibility bus, with the
# registry of AT-SPI on it and a stand-in for its launcher (a11y_bus.py).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
weston=""
bus=""
launcher=""
registry=""
cleanup() {
    local server
    for server in "$registry" "$launcher" "$bus" "$weston"; do
        [ -n "$server" ] || continue
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for FILE LOG WHAT: waits up to ten seconds for a server to write FILE; else shows its LOG.
wait_for() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    cat "$2" >&2
    echo "$3 did not start" >&2
    exit 1
}

# The pupil of the clean system is another user: the bus lets every user on.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:abstract=/tmp/sentences-bus-${work##*/}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=4 4>"$work/bus" 2>"$work/dbus.log" &
bus=$!
wait_for "$work/bus" "$work/dbus.log" "the bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
export AT_SPI_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" SENT_PUPIL_BUS="$DBUS_SESSION_BUS_ADDRESS"
"$here/a11y_bus.py" >"$work/launcher" 2>&1 &
launcher=$!
wait_for "$work/launcher" "$work/launcher" "the accessibility bus's stand-in launcher"
/usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1 &
registry=$!

size=${SENT_SCREEN:-1920x1080}
mkdir -m 700 "$work/runtime"
unset DISPLAY
export XDG_RUNTIME_DIR="$work/runtime"
weston --backend=headless-backend.so --use-pixman --width="${size%x*}" --height="${size#*x}" \
    --socket=wayland-sent --debug --no-config --idle-time=0 --log="$work/weston.log" \
    >"$work/weston.out" 2>&1 &
weston=$!
# The compositor is ready once its shell has drawn the panel, a little after the socket is there.
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/wayland-sent" ] && grep -q "launching '.*weston-desktop-shell'" "$work/weston.log" && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/wayland-sent" ] || { cat "$work/weston.log" >&2; echo "weston did not start" >&2; exit 1; }
chmod 666 "$XDG_RUNTIME_DIR/wayland-sent"
export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/wayland-sent"

set +e
"$@"
status=$?
set -e
exit $status

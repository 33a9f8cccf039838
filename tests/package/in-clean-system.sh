#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# in-clean-system.sh ROOT COMMAND...: runs COMMAND as the ordinary user `pupil` inside the clean
# system at ROOT (see clean-system.sh), on this X display or this Wayland compositor (where
# WAYLAND_DISPLAY names its socket by its full path: it appears in the pupil's runtime folder),
# with SENT_PUPIL_BUS as its session bus where that is set, in a private mount namespace that ends with it; exits with COMMAND's status. Needs root, as
# chroot does.
set -euo pipefail
root=$1
shift
unshare --mount --fork sh -c '
    root=$1
    shift
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    install -d -o 1000 -g 1000 -m 700 "$root/tmp/runtime-pupil"
    # The pupil'"'"'s runtime folder lasts as long as the namespace, and nothing of it stays.
    mount -t tmpfs -o mode=700,uid=1000,gid=1000 tmpfs "$root/tmp/runtime-pupil"
    set -- PATH=/usr/bin:/bin HOME=/home/pupil LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime-pupil "$@"
    [ -n "${DISPLAY:-}" ] && set -- DISPLAY="$DISPLAY" "$@"
    [ -n "${SENT_PUPIL_BUS:-}" ] && set -- DBUS_SESSION_BUS_ADDRESS="$SENT_PUPIL_BUS" "$@"
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        touch "$root/tmp/runtime-pupil/wayland-0"
        mount --bind "$WAYLAND_DISPLAY" "$root/tmp/runtime-pupil/wayland-0"
        set -- WAYLAND_DISPLAY=wayland-0 "$@"
    fi
    exec chroot --userspec=1000:1000 "$root" env -i "$@"
' sh "$root" "$@" &
launcher=$!
# Stopping this script stops the program: the namespace's one child, the program itself, since
# every step before it runs it in its own place.
trap 'pkill -TERM -P "$launcher" || true' TERM INT
while :; do
    status=0
    wait "$launcher" || status=$?
    kill -0 "$launcher" 2>/dev/null || exit "$status"
done

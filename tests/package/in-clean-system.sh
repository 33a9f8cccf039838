#!/usr/bin/env bash
# in-clean-system.sh ROOT COMMAND...: runs COMMAND as the ordinary user `pupil` inside the clean
# system at ROOT (see clean-system.sh), on this X display, in a private mount namespace that ends
# with it; exits with COMMAND's status. Needs root, as chroot does.
set -euo pipefail
root=$1
shift
unshare --mount --fork sh -c '
    root=$1
    shift
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    install -d -o 1000 -g 1000 -m 700 "$root/tmp/runtime-pupil"
    exec chroot --userspec=1000:1000 "$root" env -i PATH=/usr/bin:/bin HOME=/home/pupil \
        LANG=C.UTF-8 DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/tmp/runtime-pupil "$@"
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

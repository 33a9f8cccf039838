#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# in-base.sh ROOT COMMAND...: runs COMMAND as root inside the Debian at ROOT (the Linux folder's
# old one, linux/base.sh, or the browser's newer one, wasm/base.sh), in a private mount namespace
# that ends with it, where the work tree and the cache appear at the paths they have here, so
# that a build made inside finds its sources and its Qt by the same names outside. Exits with
# COMMAND's status. Runs as root, which chroot needs, through sudo for another user.
set -euo pipefail
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
[ "$(id -u)" -eq 0 ] || exec sudo env SENT_CACHE="$cache" "$0" "$@"
root=$1
shift
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
exec unshare --mount --fork sh -c '
    root=$1 tree=$2 cache=$3
    shift 3
    mount --make-rprivate /
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    for place in "$tree" "$cache"; do
        mkdir -p "$root$place"
        mount --bind "$place" "$root$place"
    done
    exec chroot "$root" env -i PATH=/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8 "$@"
' sh "$root" "$tree" "$cache" "$@"

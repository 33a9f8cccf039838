# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that keep a minimal Debian (debootstrap's minbase) in the cache:
# minbase NAME SUITE FINISH PACKAGE... prints the root of a Debian SUITE holding PACKAGE..., kept
# in SENT_CACHE (by default ~/.cache/sentences) as NAME-KEY, keyed by the suite, the mirror and
# the packages, making it first when the cache has none (a few minutes, most of it download).
# Once made, the command FINISH is run with the root, and the older ones of the same NAME go.
# Everything but the root goes to standard error. Needs root, as debootstrap does.
minbase() {
    local name=$1 suite=$2 finish=$3
    shift 3
    local cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
    local mirror key root include
    mirror=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | cut -d' ' -f2)
    mirror=${mirror:-http://deb.debian.org/debian}
    key=$(printf '%s\n' "$suite" "$mirror" "$@" | sha256sum | cut -c1-12)
    root="$cache/$name-$key"
    if [ -f "$root/.complete" ]; then
        echo "$root"
        return 0
    fi
    echo "Making $name in $root (once per machine)" >&2
    rm -rf "$root"
    mkdir -p "$cache"
    include=$(IFS=,; echo "$*")
    # In two stages, so that dpkg installs without syncing each file it writes: a system that is
    # made anew whenever it did not finish needs none of that, and the syncs stall whatever runs
    # beside it. One sync of the whole at the end stands for them.
    local unsafe="$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
    { debootstrap --variant=minbase --include="$include" --foreign "$suite" "$root" "$mirror" &&
        mkdir -p "${unsafe%/*}" && echo force-unsafe-io >"$unsafe" &&
        chroot "$root" /debootstrap/debootstrap --second-stage; } >"$root.log" 2>&1 || {
        tail -n 30 "$root.log" >&2
        echo "debootstrap failed; its log's end is above." >&2
        exit 1
    }
    rm -f "$root.log" "$unsafe"
    sync -f "$root"
    # The packages' own downloads are not needed again.
    rm -rf "$root/var/cache/apt/archives/"*.deb
    "$finish" "$root"
    touch "$root/.complete"
    find "$cache" -mindepth 1 -maxdepth 1 -name "$name-*" ! -name "${root##*/}" -exec rm -rf {} +
    echo "$root"
}

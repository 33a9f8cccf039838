#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clean-system.sh [RELEASE]: prints the root of a minimal Debian RELEASE (11, 12 or 13; 12 by
# default; debootstrap's minbase) that holds only what every X11 desktop has, with DejaVu as its
# one font and an ordinary user `pupil` (uid 1000), making it first when the cache has none. No
# Qt and no development package is in it, so a program that starts there brings all else with
# it. Everything but the root goes to stderr.
#
# The cache lies outside the work tree, in SENT_CACHE (by default ~/.cache/sentences), keyed by
# the suite, the mirror and the package list; making one takes a few minutes.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
release=${1:-12}
case "$release" in
11) suite=bullseye ;;
12) suite=bookworm ;;
13) suite=trixie ;;
*) echo "No Debian $release here: 11, 12 or 13" >&2; exit 2 ;;
esac
mirror=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | cut -d' ' -f2)
mirror=${mirror:-http://deb.debian.org/debian}
mapfile -t packages < <(grep -v '^#' "$here/../../packaging/linux/system-packages.txt")
packages+=(fonts-dejavu-core)
# Debian 13 renamed the libraries whose interface changed with 64-bit time.
if [ "$release" -ge 13 ]; then
    packages=("${packages[@]/#libglib2.0-0/libglib2.0-0t64}")
    packages=("${packages[@]/#libpng16-16/libpng16-16t64}")
fi

key=$(printf '%s\n' "$suite" "$mirror" "${packages[@]}" | sha256sum | cut -c1-12)
root="$cache/debian$release-minbase-$key"
if [ -f "$root/.complete" ]; then
    echo "$root"
    exit 0
fi

echo "Making a clean Debian $release in $root (once per machine)" >&2
rm -rf "$root"
mkdir -p "$cache"
include=$(IFS=,; echo "${packages[*]}")
debootstrap --variant=minbase --include="$include" "$suite" "$root" "$mirror" >"$root.log" 2>&1 || {
    tail -n 30 "$root.log" >&2
    echo "debootstrap failed; its log's end is above." >&2
    exit 1
}
rm -f "$root.log"
# The packages' own downloads are not needed again.
rm -rf "$root/var/cache/apt/archives/"*.deb
echo "pupil:x:1000:1000:Pupil:/home/pupil:/bin/sh" >>"$root/etc/passwd"
echo "pupil:x:1000:" >>"$root/etc/group"
install -d -o 1000 -g 1000 -m 755 "$root/home/pupil"
touch "$root/.complete"
# Older clean systems of this release go.
find "$cache" -mindepth 1 -maxdepth 1 -name "debian$release-minbase-*" ! -name "${root##*/}" -exec rm -rf {} +
echo "$root"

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
release=${1:-12}
case "$release" in
11) suite=bullseye ;;
12) suite=bookworm ;;
13) suite=trixie ;;
*) echo "No Debian $release here: 11, 12 or 13" >&2; exit 2 ;;
esac
mapfile -t packages < <(grep -v '^#' "$here/../../packaging/linux/system-packages.txt")
packages+=(fonts-dejavu-core)
# Debian 13 renamed the libraries whose interface changed with 64-bit time.
if [ "$release" -ge 13 ]; then
    packages=("${packages[@]/#libglib2.0-0/libglib2.0-0t64}")
    packages=("${packages[@]/#libpng16-16/libpng16-16t64}")
fi

# An ordinary user, with a home of their own.
add_pupil() {
    echo "pupil:x:1000:1000:Pupil:/home/pupil:/bin/sh" >>"$1/etc/passwd"
    echo "pupil:x:1000:" >>"$1/etc/group"
    install -d -o 1000 -g 1000 -m 755 "$1/home/pupil"
}
# shellcheck source=../../packaging/minbase.sh
. "$here/../../packaging/minbase.sh"
minbase "debian$release-minbase" "$suite" add_pupil "${packages[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh BUILD: builds the two programs of the Linux folder into BUILD (Release, no tests),
# inside the old Debian of base.sh against the Qt of build-qt.sh, making both first when the cache
# has none. Prints the root of that Debian; everything else goes to standard error. Runs as root,
# which debootstrap and chroot need, through sudo for another user.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
[ "$(id -u)" -eq 0 ] || exec sudo env SENT_CACHE="$cache" "$0" "$@"
base=$("$here/base.sh")
qt=$("$here/build-qt.sh" "$base")
mkdir -p "$build"
build=$(cd "$build" && pwd)
# A tree made against another Qt or base (an older cache key) is made anew.
made_with=$(printf '%s\n' "$base" "$qt")
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/made-with" 2>/dev/null)" != "$made_with" ]; then
    rm -rf "$build"
    mkdir -p "$build"
    "$here/../in-base.sh" "$base" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DCMAKE_PREFIX_PATH="$qt" >&2
    echo "$made_with" >"$build/made-with"
fi
"$here/../in-base.sh" "$base" cmake --build "$build" >&2
echo "$base"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# configure.sh BUILD: configures BUILD as a Release build of the project for 64-bit Windows,
# cross-compiled against the cached Windows Qt (built first if missing); its tests run under Wine.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
qt=$("$here/build-qt.sh")
# A tree made against another Qt (an older cache key) is made anew.
if [ ! -f "$build/build.ninja" ] || ! grep -qxF "SENT_WINDOWS_QT:PATH=$qt" "$build/CMakeCache.txt"; then
    rm -rf "$build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
        -DSENT_WINDOWS_QT:PATH="$qt" -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine.sh" >&2
fi

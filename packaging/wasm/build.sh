#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh BUILD [TARGET...]: configures BUILD as a Release build of the two programs for the
# browser, against the cached Qt for WebAssembly (built first if missing), and builds it, or only
# the targets named.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "$1")
shift
qt=$("$here/build-qt.sh")
qrcodegen=$("$here/qrcodegen.sh")
# shellcheck source=emsdk.sh
. "$here/emsdk.sh"
# A tree made against another Qt (an older cache key) is made anew.
if [ ! -f "$build/build.ninja" ] || ! grep -qxF "SENT_WEB_QT:PATH=$qt" "$build/CMakeCache.txt"; then
    rm -rf "$build"
    mkdir -p "$build"
    EMSDK=$(sent_emsdk "$build/emsdk") "$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DBUILD_TESTING=OFF -DSENT_WEB_QT:PATH="$qt" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DSENT_QRCODEGEN:PATH="$qrcodegen" >&2
elif ! grep -qxF "SENT_QRCODEGEN:PATH=$qrcodegen" "$build/CMakeCache.txt"; then
    EMSDK="$build/emsdk" cmake "$build" -DSENT_QRCODEGEN:PATH="$qrcodegen" >&2
fi
# A change of a CMakeLists.txt makes the build configure again, which asks for the emsdk too.
EMSDK="$build/emsdk" cmake --build "$build" ${SENT_JOBS:+--parallel "$SENT_JOBS"} \
    ${1:+--target "$@"} >&2

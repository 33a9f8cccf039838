#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh BUILD [TARGET...]: configures BUILD as a Release build of the two programs for the
# browser, against the cached Qt for WebAssembly (built first if missing), and builds it, or only
# the targets named; inside the Debian 13 that Qt was built in (base.sh), with its emscripten,
# its Qt tools and its fonts. BUILD lies in the work tree or in the cache, which that Debian sees
# at the same paths.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "$1")
shift
qt=$("$here/build-qt.sh")
base=$("$here/base.sh")
qrcodegen=$("$here/qrcodegen.sh")
# shellcheck source=emsdk.sh
. "$here/emsdk.sh"
in_base() {
    "$here/../in-base.sh" "$base" env NODE_PATH="$NODE_PATH" EMSDK="$build/emsdk" "$@"
}
# A tree made against another Qt (an older cache key) is made anew. Debian's qt6-base leaves
# out the plugins of a static Qt unless asked (QT_SKIP_AUTO_PLUGIN_INCLUSION), and without its
# platform plugin a program for the browser does not start.
if [ ! -f "$build/build.ninja" ] || ! grep -qxF "SENT_WEB_QT:PATH=$qt" "$build/CMakeCache.txt"; then
    rm -rf "$build"
    mkdir -p "$build"
    sent_emsdk "$build/emsdk" >/dev/null
    in_base "$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DBUILD_TESTING=OFF -DSENT_WEB_QT:PATH="$qt" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DSENT_QRCODEGEN:PATH="$qrcodegen" >&2
elif ! grep -qxF "SENT_QRCODEGEN:PATH=$qrcodegen" "$build/CMakeCache.txt"; then
    in_base cmake "$build" -DSENT_QRCODEGEN:PATH="$qrcodegen" >&2
fi
# A change of a CMakeLists.txt makes the build configure again, which asks for the emsdk too.
in_base cmake --build "$build" ${SENT_JOBS:+--parallel "$SENT_JOBS"} ${1:+--target "$@"} >&2

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-qt.sh: prints the prefix of a static Qt for WebAssembly, built with Debian's emscripten
# from Debian's own source of the qt6-base that the host has, building it first when the cache has
# none for this version, compiler and configure line. Everything but the prefix goes to standard
# error.
#
# The cache lies outside the work tree, in SENT_CACHE (by default ~/.cache/sentences), one folder
# per key, beside the Windows Qt: a build takes minutes, a later run reuses it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
jobs=${SENT_QT_JOBS:-$(nproc)}

# The host's Qt runs moc, rcc and uic for this build, so both must be the same release.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake

# Only Core, Gui and Widgets, single-threaded (no SharedArrayBuffer, so any static host serves
# it). Without ICU the code page is the project's own table. Debian freezes emscripten's port
# cache, hence Qt's bundled libraries throughout.
configure_options=(
    -platform wasm-emscripten -qt-host-path /usr -release -static
    -no-feature-thread -no-icu -no-dbus -no-feature-network -no-feature-sql
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-testlib
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
    -nomake tests -nomake examples
)
# "$here/emsdk.sh" prints the layout Qt's configure asks for; it is part of the key.
# shellcheck source=emsdk.sh
. "$here/emsdk.sh"
compiler=$(emcc --version 2>/dev/null | head -n1)
# shellcheck source=../qt-cache.sh
. "$here/../qt-cache.sh"
# emsdk.sh's licence line is no part of what it builds.
key=$(qt_cache_key "$version" "$compiler" "${configure_options[*]}" "$(cat "$toolchain")" \
    "$(grep -v 'SPDX-License-Identifier' "$here/emsdk.sh")")

build() {
    export EMSDK
    EMSDK=$(sent_emsdk "$PWD/../emsdk")
    "$1/configure" -prefix "$prefix" "${configure_options[@]}" -- \
        -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
    cmake --build . --parallel "$jobs"
    cmake --install .
}
prefix="$cache/qt-${version%%+*}-wasm-$key"
qt_cached_build "$prefix" "$cache/.build-wasm-$key" "the browser" "$version" build \
    'qt-*-wasm-*'

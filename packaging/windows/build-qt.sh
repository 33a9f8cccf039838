#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-qt.sh: prints the prefix of a Qt for 64-bit Windows, cross-built with MinGW-w64 from
# Debian's own source of the qt6-base that the host has, building it first when the cache has
# none for this version and configure line. Everything but the prefix goes to standard error.
#
# The cache lies outside the work tree, in SENT_CACHE (by default ~/.cache/sentences), one folder
# per key: a build takes minutes (about 25 on two cores), a later run reuses it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
toolchain="$here/mingw-toolchain.cmake"

# The host's Qt runs moc, rcc and uic for the cross build, so both must be the same release.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake

# What the programs and their tests do not use is left out. Debian's source lacks the tablet
# support library of Windows (src/3rdparty/wintab), hence no tablet events.
# shellcheck source=../qt-features.sh
. "$here/../qt-features.sh"
configure_options=(
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -qt-host-path /usr -release -shared -nomake tests -nomake examples "${qt_unused_features[@]}"
    -no-feature-tabletevent -no-dbus -no-opengl -no-icu
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
# shellcheck source=../qt-cache.sh
. "$here/../qt-cache.sh"
# The toolchain file's licence line is no part of what it builds.
key=$(qt_cache_key "$version" "$compiler" "${configure_options[*]}" \
    "$(grep -v 'SPDX-License-Identifier' "$toolchain")")

build() {
    "$1/configure" -prefix "$prefix" "${configure_options[@]}" -- \
        -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
    cmake --build . --parallel "$(nproc)"
    cmake --install .
}
prefix="$cache/qt-${version%%+*}-mingw-$key"
qt_cached_build "$prefix" "$cache/.build-$key" Windows "$version" build \
    'qt-*-mingw-*'

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-qt.sh: prints the prefix of a static Qt for WebAssembly, built inside the Debian 13 of
# base.sh with its emscripten from Debian 13's own source of the qt6-base it has, with the
# patches in patches/, building it (and the Debian 13 first) when the cache has none for this
# version, compiler, configure line and patches. Everything but the prefix goes to standard
# error.
#
# The cache lies outside the work tree, in SENT_CACHE (by default ~/.cache/sentences), one folder
# per key, beside the Windows Qt: a build takes minutes, a later run reuses it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
jobs=${SENT_QT_JOBS:-$(nproc)}
base=$("$here/base.sh")
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# shellcheck source=emsdk.sh
. "$here/emsdk.sh"
in_base() {
    "$here/../in-base.sh" "$base" env NODE_PATH="$NODE_PATH" "$@"
}

# The Debian 13's Qt runs moc, rcc and uic for this build, so both are the same release.
version=$(in_base dpkg-query -W -f='${source:Version}' qt6-base-dev)

# Only Core, Gui and Widgets, single-threaded (no SharedArrayBuffer, so any static host serves
# it), and without what neither program draws or uses (qt-features.sh). Without ICU the code
# page is the project's own table. Debian freezes emscripten's port cache, hence Qt's bundled
# libraries throughout.
# shellcheck source=../qt-features.sh
. "$here/../qt-features.sh"
configure_options=(
    -platform wasm-emscripten -qt-host-path /usr -release -static
    -no-feature-thread -no-icu -no-dbus "${qt_unused_features[@]}" -no-feature-testlib
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
    -nomake tests -nomake examples -unity-build
)
patches=("$here"/patches/*.patch)
compiler=$(in_base emcc --version 2>/dev/null | head -n1)
# shellcheck source=../qt-cache.sh
. "$here/../qt-cache.sh"
# emsdk.sh's licence line is no part of what it builds.
key=$(qt_cache_key "$version" "${base##*/}" "$compiler" "${configure_options[*]}" \
    "$(in_base cat "$toolchain")" "$(grep -v 'SPDX-License-Identifier' "$here/emsdk.sh")" \
    "$(cat "${patches[@]}")")

build() {
    local source=$1 patch
    for patch in "${patches[@]}"; do
        patch -d "$source" -p1 --forward --batch <"$patch"
    done
    local emsdk
    emsdk=$(sent_emsdk "$PWD/../emsdk")
    in_base env -C "$PWD" EMSDK="$emsdk" "$source/configure" -prefix "$prefix" \
        "${configure_options[@]}" -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    in_base env EMSDK="$emsdk" cmake --build "$PWD" --parallel "$jobs"
    in_base cmake --install "$PWD"
    # The licences as Debian's source records them, for the folder's licenses/.
    mkdir -p "$prefix/licenses"
    cp "$source/debian/copyright" "$prefix/licenses/qt6-base.txt"
}
prefix="$cache/qt-${version%%+*}-wasm-$key"
qt_cached_build "$prefix" "$cache/.build-wasm-$key" "the browser" "$version" build \
    'qt-*-wasm-*' trixie

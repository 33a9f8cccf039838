#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-qt.sh BASE: prints the prefix of the Qt the Linux folder bundles, built inside the old
# Debian at BASE (see base.sh) with its compiler and libraries from Debian's own source of the
# qt6-base and qt6-wayland that the host has, building it first when the cache has none for this
# version, base and configure line. Its prefix holds the libxkbcommon of the host too, built
# there first. Everything but the prefix goes to standard error.
#
# The cache lies outside the work tree, in SENT_CACHE (by default ~/.cache/sentences), one folder
# per key, beside the Windows and browser Qts.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
base=$1
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
jobs=${SENT_QT_JOBS:-$(nproc)}

# The host's Qt is the one the programs are tested with, so the folder's is the same release.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
wayland_version=$(dpkg-query -W -f='${source:Version}' qt6-wayland)
xkbcommon_version=$(dpkg-query -W -f='${source:Version}' libxkbcommon0)

# Only what the programs load: Core, Gui, Widgets, D-Bus for the screen reader's bus, the X11
# platform with its screen-reader bridge, and OpenGL, which the Wayland platform's title bars
# start from (the programs paint in shared memory, so X11 needs none). The code page is the
# project's own table, so no ICU. The libraries are Debian 11's, found at run time on the
# desktop or bundled beside the programs.
# shellcheck source=../qt-features.sh
. "$here/../qt-features.sh"
configure_options=(
    -release -shared -nomake tests -nomake examples -no-icu "${qt_unused_features[@]}"
    -no-feature-testlib -no-feature-qmake
    -no-feature-androiddeployqt -no-feature-eglfs -no-feature-linuxfb -no-feature-vnc
    -no-feature-xcb-glx-plugin -no-feature-xcb-egl-plugin
    -dbus-linked -xcb -opengl desktop -fontconfig
    -system-zlib -system-libpng -system-libjpeg -system-freetype -system-harfbuzz -system-pcre
)
# The Wayland client only: no compositor.
wayland_options=(-DFEATURE_wayland_server=OFF)
# Debian 11's libxkbcommon (1.0) makes each start some 7 ms slower than Debian 12's (1.5), which
# reads the keyboard's compose table faster; the newer one reads the system's keyboard data
# where Debian keeps it, and needs nothing of Wayland's or its tools.
xkbcommon_options=(
    --buildtype=release --libdir=lib -Dxkb-config-root=/usr/share/X11/xkb
    -Dx-locale-root=/usr/share/X11/locale -Dxkb-config-extra-path=/etc/xkb
    -Denable-wayland=false -Denable-docs=false -Denable-tools=false -Denable-xkbregistry=false
)
compiler=$("$here/../in-base.sh" "$base" g++ --version | head -n1)
# shellcheck source=../qt-cache.sh
. "$here/../qt-cache.sh"
key=$(qt_cache_key "$version" "$wayland_version" "$xkbcommon_version" "${base##*/}" "$compiler" \
    "${configure_options[*]}" "${wayland_options[*]}" "${xkbcommon_options[*]}")

build() {
    local source=$1 wayland xkbcommon
    # shellcheck source=../debian-source.sh
    . "$here/../debian-source.sh"
    xkbcommon=$(debian_source "$PWD/../xkbcommon" libxkbcommon "$xkbcommon_version")
    "$here/../in-base.sh" "$base" meson setup --prefix "$prefix" "${xkbcommon_options[@]}" \
        "$PWD/../xkbcommon/build" "$xkbcommon"
    "$here/../in-base.sh" "$base" ninja -C "$PWD/../xkbcommon/build" -j "$jobs" install
    "$here/../in-base.sh" "$base" env -C "$PWD" PKG_CONFIG_PATH="$prefix/lib/pkgconfig" \
        "$source/configure" -prefix "$prefix" "${configure_options[@]}" -- -G Ninja
    "$here/../in-base.sh" "$base" cmake --build "$PWD" --parallel "$jobs"
    "$here/../in-base.sh" "$base" cmake --install "$PWD"
    wayland=$(debian_source "$PWD/../wayland" qt6-wayland "$wayland_version")
    mkdir -p ../wayland/build
    "$here/../in-base.sh" "$base" env -C "$PWD/../wayland/build" PKG_CONFIG_PATH="$prefix/lib/pkgconfig" \
        "$prefix/bin/qt-configure-module" "$wayland" -- "${wayland_options[@]}"
    "$here/../in-base.sh" "$base" cmake --build "$PWD/../wayland/build" --parallel "$jobs"
    "$here/../in-base.sh" "$base" cmake --install "$PWD/../wayland/build"
    # The licences as Debian's sources record them, for the folder's licenses/.
    mkdir -p "$prefix/licenses"
    cp "$source/debian/copyright" "$prefix/licenses/qt6-base.txt"
    cp "$wayland/debian/copyright" "$prefix/licenses/qt6-wayland.txt"
    cp "$xkbcommon/debian/copyright" "$prefix/licenses/libxkbcommon.txt"
}
prefix="$cache/qt-${version%%+*}-linux-$key"
qt_cached_build "$prefix" "$cache/.build-linux-$key" "the Linux folder" "$version" build \
    'qt-*-linux-*'

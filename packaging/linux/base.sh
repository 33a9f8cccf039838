#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# base.sh: prints the root of the old Debian (11, bullseye) that the Linux folder is built in,
# with its compiler, CMake and the headers of the libraries its Qt uses, making it first when the
# cache has none. Built there, the programs and their Qt need only what Debian 11 and every later
# desktop have: glibc 2.31 and the C++ library of GCC 10. Everything but the root goes to stderr.
#
# The cache lies outside the work tree, in SENT_CACHE (by default ~/.cache/sentences), keyed by
# the suite, the mirror and the package list; making one takes a few minutes. Needs root, as
# debootstrap does.
set -euo pipefail

# The compiler and the headers of what Qt links. No libopengl-dev: Qt then links libGL, which
# Debian 11's X server brings, where libOpenGL is often missing.
packages=(
    g++ make cmake ninja-build pkg-config perl python3 patchelf file binutils meson bison
    libfontconfig1-dev libfreetype6-dev libharfbuzz-dev libpng-dev libjpeg-dev zlib1g-dev
    libglib2.0-dev libdbus-1-dev libatspi2.0-dev libpcre2-dev libdouble-conversion-dev libb2-dev
    libmd4c-dev
    libx11-dev libx11-xcb-dev libxcb1-dev libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev
    libxcb-randr0-dev libxcb-render-util0-dev libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev
    libxcb-sync-dev libxcb-xfixes0-dev libxcb-xinerama0-dev libxcb-xkb-dev libxcb-xinput-dev
    libxcb-cursor-dev libxkbcommon-dev libxkbcommon-x11-dev
    libgl-dev libegl-dev libwayland-dev libwayland-bin
)
# shellcheck source=../minbase.sh
. "$(dirname "${BASH_SOURCE[0]}")/../minbase.sh"
minbase debian11-build bullseye true "${packages[@]}"

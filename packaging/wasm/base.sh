#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# base.sh: prints the root of the Debian 13 (trixie) that the browser's Qt and programs are built
# in, with its emscripten, CMake, Ninja, the host's Qt tools (moc, rcc, uic) of the same release
# as the Qt built there, the fonts and Qt's Ukrainian texts the programs carry, and the font
# cutter; making it first when the cache has none. Debian 12's Qt 6.4 has no accessibility in
# the browser and never hands a tablet's on-screen keyboard to the boxes; Debian 13's 6.8 does.
# Everything but the root goes to standard error.
#
# The cache lies outside the work tree, in SENT_CACHE (by default ~/.cache/sentences), keyed by
# the suite, the mirror and the package list; making one takes a few minutes. Runs as root, which
# debootstrap needs, through sudo for another user.
set -euo pipefail
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
[ "$(id -u)" -eq 0 ] || exec sudo env SENT_CACHE="$cache" "$0" "$@"

# qt6-base-dev, not only its tools: Qt's configure finds the host's tools through its CMake
# files (Qt6HostInfo among them), which that package holds. Debian 13's fonts-liberation2 is
# only the way to fonts-liberation, which holds Liberation 2 there.
packages=(
    emscripten cmake ninja-build python3 perl qt6-base-dev qt6-base-dev-tools
    qt6-translations-l10n fonttools fonts-urw-base35 fonts-liberation2 fonts-dejavu-core
)
# shellcheck source=../minbase.sh
. "$(dirname "${BASH_SOURCE[0]}")/../minbase.sh"
minbase debian13-wasm trixie true "${packages[@]}"

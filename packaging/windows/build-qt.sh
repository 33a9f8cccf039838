#!/usr/bin/env bash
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
configure_options=(
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -qt-host-path /usr -release -shared -nomake tests -nomake examples
    -no-feature-tabletevent -no-feature-sql -no-feature-network -no-dbus -no-opengl
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-vulkan
    -no-icu -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
key=$(printf '%s\n' "$version" "$compiler" "${configure_options[*]}" "$(cat "$toolchain")" \
    | sha256sum | cut -c1-12)
prefix="$cache/qt-${version%%+*}-mingw-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "Building Qt $version for Windows into $prefix (once per machine)" >&2
work="$cache/.build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# shellcheck source=../qt-source.sh
. "$here/../qt-source.sh"
source_dir=$(qt_source "$work" "$version")

mkdir "$work/build"
(
    cd "$work/build"
    "$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" -- \
        -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
    cmake --build . --parallel "$(nproc)"
    cmake --install .
) >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    echo "The Windows Qt did not build; the log's end is above." >&2
    exit 1
}
touch "$prefix/.complete"
# A Qt of an older key is not used again.
find "$cache" -mindepth 1 -maxdepth 1 -name 'qt-*-mingw-*' ! -name "${prefix##*/}" \
    -exec rm -rf {} +
echo "$prefix"

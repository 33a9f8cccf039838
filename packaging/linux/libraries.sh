#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# libraries.sh BUILD QT: run inside the old Debian the programs were built in (see build.sh), lays
# out in BUILD/folder the programs of BUILD, the Qt plugins they load from the Qt at QT, and every
# library either loads that a plain X11 or Wayland desktop lacks, with the licences of what it
# bundles, all stripped and found through $ORIGIN. bundle.sh adds the rest of the Linux folder.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
qt=$2
dest="$build/folder"

rm -rf "$dest"
mkdir -p "$dest"/{lib,plugins,licenses}
cp "$build/bin/sentplay" "$build/bin/sentedit" "$dest/"
# The display, the JPEG chalkboard, and composed keys (dead keys, the apostrophe). Wayland where
# no X server answers (the programs try X11 first): its platform, the desktop shell's windows,
# and Qt's own title bar with its close button for a compositor that draws none. Qt 6.4 draws
# that title bar only where a client buffer integration has started, so the EGL one comes too,
# though the programs paint into shared memory.
plugins=(
    platforms/libqxcb.so imageformats/libqjpeg.so
    platforminputcontexts/libcomposeplatforminputcontextplugin.so
    platforms/libqwayland-generic.so wayland-shell-integration/libxdg-shell.so
    wayland-decoration-client/libbradient.so
    wayland-graphics-integration-client/libqt-plugin-wayland-egl.so
)
for plugin in "${plugins[@]}"; do
    mkdir -p "$dest/plugins/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$dest/plugins/$plugin"
done

# The packages a desktop has, and all they depend on: their libraries stay the system's.
mapfile -t system < <(grep -v '^#' "$here/system-packages.txt")
declare -A provided=()
while read -r package; do
    provided[${package%%:*}]=1
done < <(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances "${system[@]}" | grep -v '^ ' | grep -v '^<')

# The package that holds a library file, under either name of a merged /usr.
owner() {
    local path=$1 alias
    case "$path" in
    /usr/*) alias=${path#/usr} ;;
    *) alias=/usr$path ;;
    esac
    { dpkg-query -S "$path" "$alias" "$(realpath "$path")" 2>/dev/null || true; } | head -n1 | cut -d: -f1
}

# Every library the programs and plugins load, directly or through one another: Qt's own, and
# the system's that no desktop package brings. The plugins are asked where they lie in Qt, which
# finds its libraries.
declare -A bundled=() packages=()
objects=("$dest/sentplay" "$dest/sentedit" "${plugins[@]/#/$qt/plugins/}")
for object in "${objects[@]}"; do
    while read -r name path; do
        [ -n "${bundled[$name]:-}" ] && continue
        if [[ $path != "$qt"/* ]]; then
            package=$(owner "$path")
            [ -n "$package" ] || { echo "No package holds $path" >&2; exit 1; }
            [ -n "${provided[$package]:-}" ] && continue
            packages[$package]=1
        fi
        bundled[$name]=$path
    done < <(ldd "$object" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
done
for name in "${!bundled[@]}"; do
    cp -L "${bundled[$name]}" "$dest/lib/$name"
done

# Stripped, each finding the bundled libraries beside or above it.
for object in "$dest/sentplay" "$dest/sentedit" "$dest"/lib/*.so* $(find "$dest/plugins" -name '*.so'); do
    chmod u+w "$object"
    strip --strip-unneeded "$object"
    case "$object" in
    "$dest"/lib/*) rpath='$ORIGIN' ;;
    "$dest"/plugins/*) rpath='$ORIGIN/../../lib' ;;
    *) rpath='$ORIGIN/lib' ;;
    esac
    patchelf --set-rpath "$rpath" "$object"
done

# The licence of everything bundled: Qt's as its Debian source records it, the rest as Debian
# records it.
cp "$qt"/licenses/*.txt "$dest/licenses/"
for package in "${!packages[@]}"; do
    cp "/usr/share/doc/$package/copyright" "$dest/licenses/$package.txt"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bundle.sh BUILD DEST VERSION: lays out in DEST the portable Linux folder of the programs built in
# BUILD: the programs, the sample test, and every library and Qt plugin they load that a plain
# X11 or Wayland desktop lacks, all stripped and found through $ORIGIN, so that it runs from any folder
# without installing anything.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
dest=$2
version=$3

plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)

rm -rf "$dest"
mkdir -p "$dest"/{lib,plugins,translations,fonts,icons,licenses}
cp "$build/bin/sentplay" "$build/bin/sentedit" "$root/packaging/sentences-menu" "$dest/"
cp "$root/samples/Тест.txt" "$dest/"
cp "$root/assets/icon-128.png" "$dest/icons/sentences.png"
cp "$root/assets/editor-icon-128.png" "$dest/icons/sentences-editor.png"
cp "$translations/qtbase_uk.qm" "$dest/translations/"
cp "$here/qt.conf" "$dest/"
# The display, the JPEG chalkboard, and composed keys (dead keys, the apostrophe). Wayland where
# no X server answers (the programs try X11 first): its platform, the desktop shell's windows,
# and Qt's own title bar with its close button for a compositor that draws none. Qt 6.4 draws
# that title bar only where a client buffer integration has started, so the EGL one comes too,
# though the programs paint into shared memory.
for plugin in platforms/libqxcb.so imageformats/libqjpeg.so \
    platforminputcontexts/libcomposeplatforminputcontextplugin.so \
    platforms/libqwayland-generic.so wayland-shell-integration/libxdg-shell.so \
    wayland-decoration-client/libbradient.so \
    wayland-graphics-integration-client/libqt-plugin-wayland-egl.so; do
    mkdir -p "$dest/plugins/$(dirname "$plugin")"
    cp "$plugins/$plugin" "$dest/plugins/$plugin"
done

# The packages a desktop has, and all they depend on: their libraries stay the system's.
mapfile -t system < <(grep -v '^#' "$root/packaging/linux/system-packages.txt")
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

# Every library the programs and plugins load, directly or through one another.
declare -A bundled=() packages=()
objects=("$dest/sentplay" "$dest/sentedit")
mapfile -t -O 2 objects < <(find "$dest/plugins" -name '*.so')
for object in "${objects[@]}"; do
    while read -r name path; do
        [ -n "${bundled[$name]:-}" ] && continue
        package=$(owner "$path")
        [ -n "$package" ] || { echo "No package holds $path" >&2; exit 1; }
        # ICU comes with the desktop's graphics stack too, but its name changes with every
        # release, so a desktop of another release would lack the one Qt was built with.
        [[ -n "${provided[$package]:-}" && $package != libicu* ]] && continue
        bundled[$name]=$path
        packages[$package]=1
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

# Fonts for a desktop without the stand-in families; the programs load them only then.
"$root/packaging/fonts.sh" "$dest/fonts"

# The licence of everything bundled, as Debian records it.
for package in "${!packages[@]}" qt6-translations-l10n fonts-urw-base35 fonts-liberation2 \
    fonts-dejavu-core; do
    cp "/usr/share/doc/$package/copyright" "$dest/licenses/$package.txt"
done
"$root/packaging/own-licence.sh" "$dest" "$version"
"$root/packaging/readme.sh" linux "$version" >"$dest/README.txt"

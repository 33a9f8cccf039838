#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bundle.sh BUILD DEST VERSION BASE: lays out in DEST the portable Linux folder of the programs
# built in BUILD inside the old Debian at BASE (see build.sh): the programs, the sample test, and
# every library and Qt plugin they load that a plain X11 or Wayland desktop lacks (libraries.sh
# gathers those inside BASE), so that it runs from any folder without installing anything.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
dest=$2
version=$3
base=$4

# The Qt the programs were built against.
qt=$(sed -n 's,^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$,\1,p' "$build/CMakeCache.txt")
[ -n "$qt" ] || { echo "No Qt in $build/CMakeCache.txt" >&2; exit 1; }

rm -rf "$dest"
"$here/../in-base.sh" "$base" "$here/libraries.sh" "$build" "$qt"
mkdir -p "$dest"
cp -a "$build/folder/." "$dest/"
mkdir -p "$dest"/{translations,fonts,icons}
cp "$root/packaging/sentences-menu" "$dest/"
cp "$root/samples/Тест.txt" "$dest/"
cp "$root/assets/icon-128.png" "$dest/icons/sentences.png"
cp "$root/assets/editor-icon-128.png" "$dest/icons/sentences-editor.png"
# Qt's Ukrainian for its own dialogs, of the same release as the folder's Qt.
cp "$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)/qtbase_uk.qm" "$dest/translations/"
cp "$here/qt.conf" "$dest/"

# Fonts for a desktop without the stand-in families; the programs load them only then.
"$root/packaging/fonts.sh" "$dest/fonts"

# The licences of the translations and the fonts, as Debian records them.
for package in qt6-translations-l10n fonts-urw-base35 fonts-liberation2 fonts-dejavu-core; do
    cp "/usr/share/doc/$package/copyright" "$dest/licenses/$package.txt"
done
"$root/packaging/own-licence.sh" "$dest" "$version"
"$root/packaging/readme.sh" linux "$version" >"$dest/README.txt"

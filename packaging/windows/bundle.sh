#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bundle.sh BUILD QT DEST VERSION: lays out in DEST the Windows folder of the programs cross-built in
# BUILD against the Windows Qt in QT: the programs, the sample test, the Qt and MinGW runtime
# DLLs and the plugins they load, all stripped, so that they start with a double click.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
qt=$2
dest=$3
version=$4

rm -rf "$dest"
mkdir -p "$dest"/{platforms,imageformats,styles,translations,licenses}
cp "$build/bin/sentplay.exe" "$build/bin/sentedit.exe" "$dest/"
cp "$root/samples/Тест.txt" "$dest/"
cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$dest/"
cp "$qt/plugins/platforms/qwindows.dll" "$dest/platforms/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$dest/imageformats/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dest/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$dest/"
done
cp "$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)/qtbase_uk.qm" "$dest/translations/"
cp "$here/qt.conf" "$dest/"
find "$dest" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

"$root/packaging/fonts.sh" "$dest/fonts"
# The licences as Debian records them: Qt's travels with its libraries' packages, the C++ and
# thread runtimes' with the compiler's and MinGW's.
for package in libqt6core6 qt6-translations-l10n gcc-mingw-w64-base mingw-w64-common \
    fonts-urw-base35 fonts-liberation2 fonts-dejavu-core; do
    cp "/usr/share/doc/$package/copyright" "$dest/licenses/$package.txt"
done
"$root/packaging/own-licence.sh" "$dest" "$version"
"$root/packaging/readme.sh" windows "$version" >"$dest/README.txt"

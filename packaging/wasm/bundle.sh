#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bundle.sh BUILD DEST VERSION: lays out in DEST the browser's folder of the programs built in
# BUILD: a start page, a page and its WebAssembly for each program with its manifest and icons,
# Qt's loader, the service worker that keeps them offline, the sample test, the licences and the
# teacher's README.txt. Any static web host serves it as it is.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
dest=$2
version=$3

rm -rf "$dest"
mkdir -p "$dest/licenses"
# The pictures each program shows, which its page has the browser decode while the program
# downloads. The editor's board is the pieces its window draws (see its Form1), the player's the
# whole.
player_pictures=(chalkboard.jpg tick.png)
editor_pictures=(chalkboard-0-0-1298-48.jpg chalkboard-0-48-48-764.jpg chalkboard-48-48-1212-764.png
                 chalkboard-1260-48-38-764.jpg chalkboard-0-812-1298-81.jpg sponge.png)
pictures=("${player_pictures[@]}" "${editor_pictures[@]}")
# page APP TITLE TURN ICON TAKESTEST PICTURE...: TURN is the line above the board on a page
# taller than wide. It speaks of the game's cards, so the editor has none. ICON is the program's
# picture, as the desktop's. TAKESTEST (true or false) is whether the page asks for the test
# beside it as it opens, for the program to take once it runs: only the game reads a test.
page() {
    local names
    names=$(printf '"%s", ' "${@:6}")
    sed -e "s|@APP@|$1|g" -e "s|@TITLE@|$2|g" -e "s|@TURN@|$3|g" -e "s|@ICON@|$4|g" \
        -e "s|@TAKESTEST@|$5|g" -e "s|@PICTURES@|${names%, }|g" "$here/page.html" >"$dest/$1.html"
}
page sentplay "Речення — гра" "Поверніть пристрій горизонтально — картки стануть більшими" icon \
    true "${player_pictures[@]}"
page sentedit "Речення — редактор тесту" "" editor-icon false "${editor_pictures[@]}"
cp "$here/index.html" "$dest/"
# Each program's icon at the two sizes a tablet's home screen asks for, drawn from its own
# picture; the smaller is the tab's too.
for icon in icon editor-icon; do
    for size in 192 512; do
        rsvg-convert -w "$size" -h "$size" "$root/assets/$icon.svg" -o "$dest/$icon-$size.png"
    done
done
# manifest APP NAME SHORT ICON: what a device needs to put the program on its home screen.
manifest() {
    sed -e "s|@APP@|$1|g" -e "s|@NAME@|$2|g" -e "s|@SHORT@|$3|g" -e "s|@ICON@|$4|g" \
        "$here/manifest.json" >"$dest/$1.webmanifest"
}
manifest sentplay "Речення — гра" "Речення" icon
manifest sentedit "Речення — редактор тесту" "Редактор" editor-icon
for program in sentplay sentedit; do
    cp "$build/bin/$program.js" "$build/bin/$program.wasm" "$dest/"
done
cp "$build/bin/qtloader.js" "$dest/"
cp "${pictures[@]/#/$root/assets/}" "$dest/"
cp "$root/samples/Тест.txt" "$dest/"
# The QR code's generator carries its licence in its source.
qrcodegen=$(sed -n 's/^SENT_QRCODEGEN:PATH=//p' "$build/CMakeCache.txt")
cp "$qrcodegen/LICENSE.txt" "$dest/licenses/qr-code-generator.txt"
# The licences as Debian 13, where the programs are built, records them: Qt's as its source has
# it, its translations', the C and C++ runtimes' (emscripten's) and the fonts' with their
# packages.
cp "$(sed -n 's/^SENT_WEB_QT:PATH=//p' "$build/CMakeCache.txt")/licenses/qt6-base.txt" \
    "$dest/licenses/"
base=$("$here/base.sh")
for package in qt6-translations-l10n emscripten fonts-urw-base35 fonts-liberation \
    fonts-dejavu-core; do
    cp "$base/usr/share/doc/$package/copyright" "$dest/licenses/$package.txt"
done
"$here/../own-licence.sh" "$dest" "$version"
# A byte-order mark first: a plain .txt is served without a word of its encoding, and by the
# mark browsers (and Windows' Notepad) know it as UTF-8.
{
    printf '\xEF\xBB\xBF'
    sed "s|@VERSION@|$version|g" "$here/README.txt" | sed 's/$/\r/'
} >"$dest/README.txt"
# The service worker keeps what the pages need offline; its cache is named after the folder's
# contents. It fetches the small files at once, and each program once its page has run it.
files=(index.html sentplay.html sentedit.html qtloader.js sentplay.webmanifest
       sentedit.webmanifest README.txt icon-192.png icon-512.png editor-icon-192.png
       editor-icon-512.png "${pictures[@]}")
cache=$(cd "$dest" && cat "${files[@]}" sentplay.js sentplay.wasm sentedit.js sentedit.wasm \
    | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "${files[@]}")
sed -e "s|@CACHE@|$version-$cache|" -e "s|@FILES@|${list%, }|" "$here/sw.js" >"$dest/sw.js"

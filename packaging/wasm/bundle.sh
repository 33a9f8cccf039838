#!/usr/bin/env bash
# bundle.sh BUILD DEST VERSION: lays out in DEST the browser's folder of the programs built in
# BUILD: a start page, a page and its WebAssembly for each program, Qt's loader, the sample
# test, the licences and the teacher's README.txt. Any static web host serves it as it is.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
dest=$2
version=$3

rm -rf "$dest"
mkdir -p "$dest/licenses"
# page APP TITLE TURN: TURN is the line above the board on a page taller than wide. It speaks
# of the game's cards, so the editor has none.
page() {
    sed -e "s|@APP@|$1|g" -e "s|@TITLE@|$2|g" -e "s|@TURN@|$3|g" "$here/page.html" >"$dest/$1.html"
}
page sentplay "Речення — гра" "Поверніть пристрій горизонтально — картки стануть більшими"
page sentedit "Речення — редактор тесту" ""
cp "$here/index.html" "$dest/"
for program in sentplay sentedit; do
    cp "$build/bin/$program.js" "$build/bin/$program.wasm" "$dest/"
done
cp "$build/bin/qtloader.js" "$dest/"
cp "$root/samples/Тест.txt" "$dest/"
# The licences as Debian records them: Qt's travels with its libraries' packages, the C and C++
# runtimes' with emscripten's.
for package in libqt6core6 qt6-translations-l10n emscripten \
    fonts-urw-base35 fonts-liberation2 fonts-dejavu-core; do
    cp "/usr/share/doc/$package/copyright" "$dest/licenses/$package.txt"
done
# A byte-order mark first: a plain .txt is served without a word of its encoding, and by the
# mark browsers (and Windows' Notepad) know it as UTF-8.
{
    printf '\xEF\xBB\xBF'
    sed "s|@VERSION@|$version|g" "$here/README.txt" | sed 's/$/\r/'
} >"$dest/README.txt"

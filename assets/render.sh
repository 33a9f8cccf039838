#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerate every picture from its hand-drawn SVG at the exact pixel size.
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
r() { rsvg-convert -w "$2" -h "$3" "$1.svg" -o "${4:-$1}.png"; }
r chalkboard 1298 893
# The board is opaque and drawn with soft gradients: as a JPEG it decodes in a third of the time,
# which the player's start-up feels. Its colour at half the resolution (4:2:0) leaves the decoder
# half the colour to unpack, with no difference to see in soft gradients of green and grey.
convert chalkboard.png -alpha off -sampling-factor 4:2:0 -quality 92 chalkboard.jpg
# The editor's board, larger than its own pixels on most screens, is kept in pieces of the same
# drawing (see its Form1): the four sides of the frame, the chalk tray with them, cut out at full
# size, and the slate inside them, a soft gradient under smudges blurred by 28 pixels, at a
# quarter of its size, as PNG, since a JPEG's blocks would show once it is stretched.
# Each piece is named by its place in the whole: chalkboard-LEFT-TOP-WIDTH-HEIGHT.
piece() {
    convert chalkboard.png -alpha off -crop "$3x$4+$1+$2" +repage -sampling-factor 4:2:0 -quality 92 \
        "chalkboard-$1-$2-$3-$4.jpg"
}
piece 0 0 1298 48
piece 0 48 48 764
piece 1260 48 38 764
piece 0 812 1298 81
convert chalkboard.png -alpha off -crop 1212x764+48+48 +repage -resize 303x191 \
    -define png:color-type=2 chalkboard-48-48-1212-764.png
rm chalkboard.png
r tick 480 320
r sponge 210 138
# The player's icon and the editor's: the window's, the Linux menu's, and the Windows programs' for
# Explorer and the task bar, there from 16 to 256 pixels (the largest stored as PNG).
for icon in icon editor-icon; do
    r $icon 32 32
    r $icon 128 128 $icon-128
    sizes=()
    for size in 16 24 32 48 64 128 256; do
        r $icon $size $size "$tmp/$icon-$size"
        sizes+=("$tmp/$icon-$size.png")
    done
    /usr/bin/convert "${sizes[@]}" $icon.ico
done

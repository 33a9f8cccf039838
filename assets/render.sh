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
convert chalkboard.png -alpha off -sampling-factor 4:2:0 -quality 92 chalkboard.jpg && rm chalkboard.png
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

#!/bin/bash
# Regenerate every picture from its hand-drawn SVG at the exact pixel size.
set -e
cd "$(dirname "$0")"
r() { rsvg-convert -w "$2" -h "$3" "$1.svg" -o "${4:-$1}.png"; }
r chalkboard 1298 893
# The board is opaque and drawn with soft gradients: as a JPEG it decodes in a third of the time,
# which the player's start-up feels.
convert chalkboard.png -alpha off -quality 92 chalkboard.jpg && rm chalkboard.png
r tick 480 320
r icon 32 32
r icon 128 128 icon-128
r sponge 210 138
# The programs' icon on Windows, for Explorer and the task bar.
/usr/bin/convert icon-128.png \( -clone 0 -resize 16x16 \) \( -clone 0 -resize 48x48 \) icon.png \
    -delete 0 icon-128.png icon.ico

#!/bin/bash
# Regenerate every PNG picture from its hand-drawn SVG at the exact pixel size.
set -e
cd "$(dirname "$0")"
r() { rsvg-convert -w "$2" -h "$3" "$1.svg" -o "${4:-$1}.png"; }
r chalkboard 1298 893
r tick 480 320
r icon 32 32
r icon 128 128 icon-128
r sponge 210 138

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fonts.sh DEST: copies into DEST the free fonts that stand in for the programs' Windows families,
# from Debian's font packages, for a computer that has neither family.
set -euo pipefail
dest=$1
mkdir -p "$dest"
cp /usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf \
    /usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$dest/"

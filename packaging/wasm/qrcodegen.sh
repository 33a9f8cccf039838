#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# qrcodegen.sh: prints a folder holding the C++ QR Code generator (qrcodegen.cpp, qrcodegen.hpp
# and its licence, LICENSE.txt) from Debian's source package qr-code-generator, at the version
# of Debian's libqrcodegencpp-dev, fetched once per machine and cached beside the browser's Qt.
# Everything but the folder goes to standard error.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
version=$(apt-cache policy libqrcodegencpp-dev | sed -n 's/^ *Candidate: //p')
if [ -z "$version" ] || [ "$version" = "(none)" ]; then
    echo "Debian has no qr-code-generator here" >&2
    exit 1
fi
folder="$cache/qrcodegen-$version"
if [ -f "$folder/.complete" ]; then
    echo "$folder"
    exit 0
fi

echo "Fetching Debian's source of qr-code-generator $version (once per machine)" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../debian-source.sh
. "$here/../debian-source.sh"
# Only the upstream sources are needed, not Debian's packaging; apt has checked the tarball
# against the archive's signed index once it is there, even where a mirror lacks the rest.
debian_source "$work" qr-code-generator "$version" >/dev/null || true
tarball=$(find "$work" -maxdepth 1 -name 'qr-code-generator_*.orig.tar.*' | head -n1)
[ -n "$tarball" ] || {
    echo "Debian's source of qr-code-generator $version could not be fetched" >&2
    exit 1
}
mkdir -p "$work/source"
tar -xf "$tarball" -C "$work/source" --strip-components=1
rm -rf "$folder"
mkdir -p "$folder"
cp "$work/source/cpp/qrcodegen.cpp" "$work/source/cpp/qrcodegen.hpp" "$folder/"
# The licence as the sources carry it: the comment at the head of qrcodegen.hpp.
sed -n '1,/\*\//p' "$work/source/cpp/qrcodegen.hpp" >"$folder/LICENSE.txt"
touch "$folder/.complete"
echo "$folder"

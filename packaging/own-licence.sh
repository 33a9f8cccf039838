#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# own-licence.sh DEST VERSION: puts the programs' own licence (GPL-3.0-or-later) into
# DEST/licenses/sentences.txt and their whole source, as the files this tree holds, into
# DEST/source/sentences-VERSION-source.tar.gz, so that every download carries the source it was
# built from.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dest=$1
version=$2
name="sentences-$version"

mkdir -p "$dest/licenses" "$dest/source"
cp "$root/LICENSE" "$dest/licenses/sentences.txt"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # The tracked files as they stand, changes not yet committed among them, dated by the last
    # commit so that the archive is the same for the same tree.
    stamp=$(git -C "$root" log -1 --format=%ct)
    git -C "$root" ls-files -z | (cd "$root" && tar --null -T - --sort=name --owner=0 --group=0 \
        --numeric-owner --mtime="@$stamp" --transform "s,^,$name/," -cf -) \
        | gzip -9n >"$dest/source/$name-source.tar.gz"
else
    tar -C "$root" --exclude='./build*' --exclude=./dist --exclude=./.git --exclude=node_modules \
        --sort=name --owner=0 --group=0 --numeric-owner --transform "s,^\.,$name," -cf - . \
        | gzip -9n >"$dest/source/$name-source.tar.gz"
fi

# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the builds that compile a Debian source package themselves: debian_source WORK
# PACKAGE VERSION [SUITE] fetches Debian's source package PACKAGE at VERSION from SUITE (by
# default bookworm, Debian 12) into WORK and prints the unpacked source folder. It reads a deb-src
# list of its own, of the same archive the machine already uses, with its package lists in WORK,
# so the machine's apt configuration and state stay as they were.
debian_source() {
    local work=$1 package=$2 version=$3 suite=${4:-bookworm}
    local uris
    uris=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | cut -d' ' -f2)
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
    cat >"$work/apt/sources.list" <<SRC
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${uris:-http://deb.debian.org/debian} $suite main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${uris:-http://deb.debian.org/debian} $suite-updates main
SRC
    local apt=(
        -o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/parts"
        -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
        -o "Debug::NoLocking=1"
    )
    apt-get "${apt[@]}" update -qq >&2
    (cd "$work" && apt-get "${apt[@]}" source -qq "$package=$version" >&2)
    find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1
}

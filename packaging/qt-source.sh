# Sourced by the Qt builds: qt_source WORK VERSION fetches Debian's source package of qt6-base at
# VERSION into WORK, from a deb-src list of the same archive the machine already uses (added
# when the machine has none), and prints the unpacked source folder.
qt_source() {
    local work=$1 version=$2
    local sources=/etc/apt/sources.list.d/sentences-src.sources
    if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        local uris
        uris=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null \
            | cut -d' ' -f2)
        "${sudo[@]}" tee "$sources" >/dev/null <<SRC
Types: deb-src
URIs: ${uris:-http://deb.debian.org/debian}
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
        "${sudo[@]}" apt-get update -qq >&2
    fi
    (cd "$work" && apt-get source -qq "qt6-base=$version" >&2)
    find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1
}

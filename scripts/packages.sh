# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts: install_missing PACKAGE... installs the Debian packages that are not yet
# installed, through apt-get (as root directly, else through sudo), says which, and leaves their
# names in the array `installed`.
install_missing() {
    local package
    installed=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || installed+=("$package")
    done
    ((${#installed[@]})) || return 0
    echo "Installing: ${installed[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${installed[@]}"
}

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

# What scripts/package needs beyond setup's packages: the cross compilers, Wine, the tools the
# bundles are made with, the Wayland platform whose source the Linux folder's Qt is built from,
# and debootstrap for the Debians the Linux folder and the browser's are built in.
download_packages=(
    g++-mingw-w64-x86-64-posix dpkg-dev python3 wine wine64
    qt6-wayland debootstrap librsvg2-bin
)
# What the downloads' tests need beyond those: weston runs the Linux folder on Wayland alone; gio
# starts it from its menu entries; tesseract reads the cards off the screen under Wine; zbar reads
# the editor's QR code in the browser, which is Debian's Chromium.
download_test_packages=(
    chromium tesseract-ocr tesseract-ocr-ukr weston libglib2.0-bin zbar-tools
)

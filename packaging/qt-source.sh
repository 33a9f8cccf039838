# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Qt builds: qt_source WORK VERSION [SUITE] fetches Debian's source package of
# qt6-base at VERSION (from SUITE, by default Debian 12's) into WORK and prints the unpacked source
# folder (see debian-source.sh).
# shellcheck source=debian-source.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"
qt_source() {
    debian_source "$1" qt6-base "$2" "${3:-}"
}

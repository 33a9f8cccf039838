# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Qt builds: one cached build of Debian's qt6-base per key, outside the work tree.
#
# qt_cache_key PART...: the key of a build made from these parts (version, compiler, configure
# line, toolchain...), 12 hex digits.
qt_cache_key() {
    printf '%s\n' "$@" | sha256sum | cut -c1-12
}

# qt_cached_build PREFIX WORK WHAT VERSION BUILD OLD [SUITE]: prints PREFIX, where a Qt is
# installed. Where the cache holds it complete already, at once; else it fetches Debian's source
# of qt6-base at VERSION (from SUITE, by default Debian 12) into the folder WORK (made afresh,
# removed afterwards) and runs the function `BUILD SOURCE_DIR` in WORK/build, its output going
# to WORK/build.log, whose end is shown when it fails. Once built, the Qts of the same kind under
# other keys (the cache's folders that match the pattern OLD) go. WHAT names the Qt in the
# messages. Everything but the prefix goes to standard error.
qt_cached_build() {
    local prefix=$1 work=$2 what=$3 version=$4 build=$5 old=$6 suite=${7:-}
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        return 0
    fi
    echo "Building Qt $version for $what into $prefix (once per machine)" >&2
    rm -rf "$work" "$prefix"
    mkdir -p "$work/build"
    # shellcheck disable=SC2064 # the folder is known now
    trap "rm -rf '$work'" EXIT
    local source_dir
    # shellcheck source=qt-source.sh
    . "$(dirname "${BASH_SOURCE[0]}")/qt-source.sh"
    source_dir=$(qt_source "$work" "$version" "$suite")
    # In the background, so that the build stops at its first failing step: a subshell tested
    # by || would go on after one.
    (cd "$work/build" && "$build" "$source_dir") >"$work/build.log" 2>&1 &
    wait $! || {
        tail -n 60 "$work/build.log" >&2
        echo "The Qt for $what did not build; the log's end is above." >&2
        exit 1
    }
    touch "$prefix/.complete"
    find "$(dirname "$prefix")" -mindepth 1 -maxdepth 1 -name "$old" ! -name "${prefix##*/}" \
        -exec rm -rf {} +
    echo "$prefix"
}

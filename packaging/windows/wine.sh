#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wine.sh PROGRAM.exe [ARGUMENT...]: runs a Windows program under Wine's 64-bit loader in the
# project's own Wine prefix (made on first use), quietly, with none of this machine's fonts.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache="${SENT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sentences}"
loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
# Wine offers a program the fonts fontconfig knows, and records each one it has found in the
# prefix's registry, where it finds them again on every later start. So the prefix has never
# been shown any, and a program has only the fonts it brings, as on a Windows computer.
export FONTCONFIG_FILE="$here/no-fonts.conf"
own_prefix="$cache/wine-$(dpkg-query -W -f='${Version}' wine64)-no-fonts"
export WINEPREFIX="${WINEPREFIX:-$own_prefix}"
export WINEDEBUG=-all
# No Mono or Gecko: their installers would ask on the prefix's first start.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.complete" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.complete" ]; then
            "$loader" wineboot --init >/dev/null 2>&1
            "$(dirname "$loader")/wineserver" -w
            touch "$WINEPREFIX/.complete"
            # Prefixes of another Wine, or made before fonts were kept out, are not used again.
            if [ "$WINEPREFIX" = "$own_prefix" ]; then
                for old in "$cache"/wine-*; do
                    case "$old" in "$own_prefix" | "$own_prefix.lock") continue ;; esac
                    rm -rf "$old"
                done
            fi
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# SENT_DLL_PATH: folders of DLLs, as a Unix search path.
if [ -n "${SENT_DLL_PATH:-}" ]; then
    export WINEPATH="Z:${SENT_DLL_PATH//:/;Z:}${WINEPATH:+;$WINEPATH}"
fi
# Wine hands a program none of the QT_* variables, so a command prompt sets them first.
qt_variables=$(compgen -v QT_ || true)
if [ -z "$qt_variables" ]; then
    exec "$loader" "$@"
fi
line=
for variable in $qt_variables; do
    line+="set $variable=${!variable}&& "
done
program=$1
shift
case "$program" in
/*) program="Z:${program//\//\\}" ;;
esac
# Wine escapes quotes in a way the prompt does not undo, so nothing here is quoted: the paths
# this runs hold no blanks.
line+="$program"
for argument in "$@"; do
    line+=" $argument"
done
exec "$loader" cmd /c "$line"

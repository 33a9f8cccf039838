#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# desktop.sh [--speech] COMMAND...: runs COMMAND on a private X server (Xvfb, 24-bit, 1920x1080 or
# the size SENT_SCREEN gives, such as 1366x768) managed by openbox (with title fonts of
# SENT_TITLE_POINTS points where that is set), with a Ukrainian keyboard so that typed Cyrillic
# needs no remapped keys, and a private session bus on which the accessibility bus starts when a
# program asks for it; stops them all afterwards and exits with
# COMMAND's status. Xvfb picks a free display itself (-displayfd), so runs side by side never meet.
#
# --speech also gets the desktop ready for a screen reader that speaks: a PulseAudio server whose
# only sink swallows the sound (without a sound device speech-dispatcher blocks on its first
# utterance), a user speechd.conf that speaks Ukrainian through espeak-ng into it, and the
# uk_UA.UTF-8 locale (made in the work folder where the system lacks it, named by ORCA_LOCPATH).
set -euo pipefail

speech=""
if [ "${1:-}" = "--speech" ]; then
    speech=1
    shift
fi

work=$(mktemp -d)
xvfb=""
wm=""
bus=""
pulse=""
cleanup() {
    [ -n "$pulse" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null
    [ -n "$bus" ] && kill "$bus" 2>/dev/null && wait "$bus" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for FILE LOG WHAT: waits up to ten seconds for a server to write FILE; else shows its LOG.
wait_for() {
    for _ in $(seq 100); do
        { [ -s "$1" ] || [ -S "$1" ]; } && return 0
        sleep 0.1
    done
    cat "$2" >&2
    echo "$3 did not start" >&2
    exit 1
}

# -noreset: without it the server starts afresh, keyboard and all, whenever its last client leaves.
Xvfb -displayfd 3 -screen 0 "${SENT_SCREEN:-1920x1080}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for "$work/display" "$work/xvfb.log" Xvfb
export DISPLAY=":$(head -n1 "$work/display")"

setxkbmap -layout ua
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
dbus-daemon --session --nofork --print-address=4 4>"$work/bus" 2>"$work/dbus.log" &
bus=$!
wait_for "$work/bus" "$work/dbus.log" "the session bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
# SENT_TITLE_POINTS sets the title font, and so the title bar's height, as a desktop with tall
# title bars (GNOME's, KDE's, a touch-friendly theme) would have it.
wm_options=()
if [ -n "${SENT_TITLE_POINTS:-}" ]; then
    sed -E '/<font place="(Active|Inactive)Window">/,/<\/font>/ s|<size>[0-9]+</size>|<size>'"$SENT_TITLE_POINTS"'</size>|' \
        /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
    wm_options=(--config-file "$work/openbox-rc.xml")
fi
openbox "${wm_options[@]}" >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it has claimed the screen.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

if [ -n "$speech" ]; then
    # Settings of the screen reader, the speech server and the sound server stay in the work folder.
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "pulse"
DefaultModule espeak-ng
DefaultLanguage "uk"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
CONF
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm \
        --load=module-native-protocol-unix --load="module-null-sink sink_name=speech" \
        >"$work/pulse.log" 2>&1 &
    pulse=$!
    wait_for "$XDG_RUNTIME_DIR/pulse/native" "$work/pulse.log" PulseAudio
    export ORCA_LOCPATH=""
    if ! locale -a | grep -qix 'uk_UA.utf8'; then
        mkdir "$work/locale"
        localedef -i uk_UA -f UTF-8 "$work/locale/uk_UA.UTF-8"
        ORCA_LOCPATH="$work/locale"
    fi
fi

set +e
"$@"
status=$?
set -e
exit $status

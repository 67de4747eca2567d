#!/usr/bin/env bash
# scripts/with-display: the command always gets a private display with a window manager, never
# the one DISPLAY names, and a server or window manager that does not come up fails the run
# in bounded time, saying what did not come.
set -uo pipefail
with_display=$1
map_at_once=$2  # maps a window at once; fails when its MapNotify does not come
work=$(mktemp -d /tmp/keyloom-with-display-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

# A desktop of the user's own (itself a private display here), with DISPLAY, WAYLAND_DISPLAY
# and the session bus set as in a desktop session.
WAYLAND_DISPLAY=wayland-0 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$with_display" bash -c '
    echo "$DISPLAY" >"$1/outer"
    "$2" sh -c "echo \"\$DISPLAY\" >\"\$1/inner\"; echo \"\${WAYLAND_DISPLAY-unset} \${DBUS_SESSION_BUS_ADDRESS-unset}\" >\"\$1/session\"
                xprop -root _NET_SUPPORTING_WM_CHECK >\"\$1/wm\"" sh "$1"
    echo $? >"$1/status"' sh "$work" "$with_display"
check "the command ran" test "$(cat "$work/status" 2>/dev/null)" = 0
check "a display other than the user's ($(cat "$work/outer" 2>/dev/null) -> $(cat "$work/inner" 2>/dev/null))" \
    test -s "$work/inner" -a "$(cat "$work/inner" 2>/dev/null)" != "$(cat "$work/outer" 2>/dev/null)"
check "WAYLAND_DISPLAY and the session bus are not passed on" \
    test "$(cat "$work/session" 2>/dev/null)" = "unset unset"
check "openbox is ready before the command runs" grep -q 'window id' "$work/wm"
check "the display is gone afterwards" bash -c '! xdpyinfo -display "$(cat "$1")" >/dev/null 2>&1' sh "$work/inner"

# A window mapped the moment the command starts is shown: one mapped early in openbox's own
# start is never managed, nor mapped. Tried a few times, as that start is quick.
for attempt in 1 2 3 4 5; do
    "$with_display" "$map_at_once" 2>>"$work/map-at-once.err" || break
done
check "a window mapped at once is shown" test ! -s "$work/map-at-once.err"

"$with_display" sh -c 'exit 7'
check "the command's exit status is passed on" test $? = 7

# Stand-ins that never come up: an openbox that does nothing, an Xvfb that fails at once.
mkdir "$work/idle-wm" "$work/broken-server"
printf '#!/bin/sh\necho stand-in window manager\nexec sleep 60\n' >"$work/idle-wm/openbox"
printf '#!/bin/sh\necho "Fatal server error: stand-in"\nexit 1\n' >"$work/broken-server/Xvfb"
chmod +x "$work/idle-wm/openbox" "$work/broken-server/Xvfb"

start=$SECONDS
PATH="$work/idle-wm:$PATH" KEYLOOM_DISPLAY_START_TIMEOUT=2 "$with_display" touch "$work/ran" \
    2>"$work/idle-wm.err"
status=$?
check "an idle window manager fails the run" test "$status" != 0
check "... without running the command" test ! -e "$work/ran"
check "... within the time-out" test $((SECONDS - start)) -le 10
check "... saying what did not come" grep -q "_NET_SUPPORTING_WM_CHECK.*did not come within 2 s" \
    "$work/idle-wm.err"

PATH="$work/broken-server:$PATH" "$with_display" touch "$work/ran" 2>"$work/broken-server.err"
status=$?
check "a server that fails to start fails the run" test "$status" != 0
check "... without running the command" test ! -e "$work/ran"
check "... with the server's own message" grep -q "Fatal server error: stand-in" \
    "$work/broken-server.err"

[ "$failures" = 0 ] || { cat "$work"/*.err >&2; exit 1; }

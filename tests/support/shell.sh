# Shared by the test scripts that drive a program on a desktop.
# shellcheck shell=bash

# The failure named on standard error; the test fails.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits until a condition holds, looking again every tenth of a second, for at most
# SECONDS: wait_for SECONDS COMMAND...
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Starts openbox on $DISPLAY and waits until it manages the screen: start_window_manager LOG.
# Its process is in wm_pid. A window manager that dies while it starts (a busy machine) is
# started again; when it never comes up, its log and whether the X server still answers
# are told on standard error.
start_window_manager() {
    local log=$1 attempt
    wm_settled() { wmctrl -m >/dev/null 2>&1 || ! kill -0 "$wm_pid" 2>/dev/null; }
    for attempt in 1 2 3; do
        openbox --sm-disable >>"$log" 2>&1 &
        wm_pid=$!
        wait_for 30 wm_settled
        wmctrl -m >/dev/null 2>&1 && return 0
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
        echo "the window manager did not come up (attempt $attempt)" >&2
    done
    if xdpyinfo >/dev/null 2>&1; then
        echo "the X server $DISPLAY still answers" >&2
    else
        echo "the X server $DISPLAY does not answer" >&2
    fi
    echo "openbox's log:" >&2
    tail -20 "$log" >&2
    return 1
}

# A desktop for the screen-reader tests, inside dbus-run-session: a virtual X server of its
# own (DISPLAY set), the accessibility bus and openbox; their processes are appended to the
# caller's pids. start_access_desktop WORK (logs and the display number go there); fails the
# test when one of them does not come up. Needs LAUNCHER (the bus launcher).
start_access_desktop() {
    local WORK=$1 server
    # The server takes a free display number itself and says which. Servers that others
    # start at the same moment may still take it from under it: then it starts again.
    server_up() {
        rm -f "$WORK/display"
        Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$WORK/display" \
            2>>"$WORK/xvfb.log" &
        server=$!
        wait_for 20 test -s "$WORK/display" &&
            wait_for 10 xdpyinfo -display ":$(cat "$WORK/display")" >/dev/null 2>&1 && return 0
        kill "$server" 2>/dev/null
        return 1
    }
    server_up || server_up || server_up || fail "the X server did not start"
    pids+=("$server")
    export DISPLAY=":$(cat "$WORK/display")"
    "$LAUNCHER" --launch-immediately >"$WORK/launcher.log" 2>&1 &
    pids+=($!)
    bus_up() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
    }
    wait_for 20 bus_up || fail "the accessibility bus did not start"
    start_window_manager "$WORK/openbox.log" || fail "the window manager did not start"
    pids+=("$wm_pid")
}

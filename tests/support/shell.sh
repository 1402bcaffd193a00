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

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

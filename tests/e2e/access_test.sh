#!/usr/bin/env bash
# The program as a screen reader reads it: on a private session bus (dbus-run-session) with
# an accessibility bus, a virtual X server of its own (Xvfb) and a window manager, access_test.py reads the window through
# AT-SPI and drives it with xdotool (the tree, the names, the values, the list, the focus,
# the text events, the announcement after a step, and Exit's action).
# Skipped (status 77) where the accessibility packages are not installed.
#
# Usage: access_test.sh QUORVIN SOURCE_DIR
# Needs (Debian): at-spi2-core dbus python3-pyatspi gir1.2-atspi-2.0 xvfb x11-utils xdotool
# openbox wmctrl
set -uo pipefail
export LC_ALL=C # as the other desktop tests: Python reads and prints UTF-8 in it all the same
SELF=$(realpath "$0")
LAUNCHER=/usr/libexec/at-spi-bus-launcher
# Under LeakSanitizer (the sanitizer build): one leak of SDL's title setter is known.
# Its stack is only seen whole when every allocation's is taken the slow way.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$SELF")/access_lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
PYTHON=/usr/bin/python3 # Debian's, which has pyatspi

source "$(dirname "$SELF")/../support/shell.sh" # fail, wait_for, start_access_desktop

if [ "${1:-}" = --inner ]; then
    QUORVIN=$2
    WORK=$3
    CABLES=$4
    CABLE=$5
    pids=()
    trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT
    start_access_desktop "$WORK" # DISPLAY, the accessibility bus, the window manager
    "$PYTHON" -W ignore::DeprecationWarning "$(dirname "$SELF")/access_test.py" \
        "$QUORVIN" "$WORK/run" "$CABLES" "$CABLE"
    exit $?
fi

if [ $# -lt 2 ]; then
    echo "usage: $0 QUORVIN SOURCE_DIR" >&2
    exit 2
fi
QUORVIN=$(realpath "$1")
SOURCE=$(realpath "$2")
[ -x "$QUORVIN" ] || fail "no program at $QUORVIN"

missing=""
for tool in dbus-run-session dbus-send Xvfb xdpyinfo xdotool openbox wmctrl; do
    command -v "$tool" >/dev/null || missing+=" $tool"
done
[ -x "$LAUNCHER" ] || missing+=" $LAUNCHER"
"$PYTHON" -W ignore::DeprecationWarning -c 'import pyatspi' 2>/dev/null || missing+=" pyatspi"
if [ -n "$missing" ]; then
    echo "SKIPPED: the accessibility stack is not installed (missing:$missing)"
    exit 77
fi

WORK=$(mktemp -d)
keep() { [ "${QUORVIN_E2E_KEEP:-0}" = 1 ]; }
trap 'if keep; then echo "kept in $WORK"; else rm -rf "$WORK"; fi' EXIT
mkdir -p "$WORK/run" "$WORK/home"
cp "$SOURCE/data/coaxtype.tbl" "$WORK/run/"
cables=$(grep -v '^;' "$SOURCE/data/coaxtype.tbl" | grep -c $'\t')
# The settings choose the table's second cable, which the list must show selected.
cable=$(grep -v '^;' "$SOURCE/data/coaxtype.tbl" | grep $'\t' | sed -n 2p | cut -f1)
printf 'coaxchoice\t%s\r\n' "$cable" >"$WORK/run/Quorvin.ini"
# A home of its own: the launcher keeps its socket under ~/.cache/at-spi.
env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK/home" dbus-run-session -- \
    bash "$SELF" --inner "$QUORVIN" "$WORK" "$cables" "$cable"
status=$?
if [ $status -ne 0 ]; then
    cat "$WORK/run/stderr.txt" >&2 2>/dev/null
    QUORVIN_E2E_KEEP=1
    fail "the program does not read as it should (kept in $WORK)"
fi
echo "PASS"

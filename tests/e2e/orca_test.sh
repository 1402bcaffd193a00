#!/usr/bin/env bash
# The program as the screen reader Orca speaks it: on a private session bus (dbus-run-session)
# with an accessibility bus, a virtual X server of its own (Xvfb) and a window manager,
# orca_test.py starts Orca with its settings in a private home and its debug log (what it
# would speak, without a synthesizer), then starts the program and drives it with xdotool as
# a blind user would: the inputs, a typed frequency, the cable list, flat review, where am I,
# Exit. Each step's speech is checked against what the user must hear.
# Skipped (status 77) where Orca or the accessibility packages are not installed.
#
# Usage: orca_test.sh QUORVIN SOURCE_DIR
# Needs (Debian): orca at-spi2-core dbus python3-pyatspi gir1.2-atspi-2.0 xvfb x11-utils
# x11-xkb-utils xdotool openbox wmctrl
set -uo pipefail
export LC_ALL=C # Orca's own words in English; the window's Russian reads the same in it
SELF=$(realpath "$0")
LAUNCHER=/usr/libexec/at-spi-bus-launcher
PYTHON=/usr/bin/python3 # Debian's, which has pyatspi and Orca's modules
# Under LeakSanitizer (the sanitizer build): SDL's title setter's known leak, as for
# access_test.sh; its stack is only seen whole when every allocation's is taken the slow way.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$SELF")/access_lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

source "$(dirname "$SELF")/../support/shell.sh" # fail, wait_for, start_access_desktop

if [ "${1:-}" = --inner ]; then
    QUORVIN=$2
    WORK=$3
    pids=()
    trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT
    start_access_desktop "$WORK" # DISPLAY, the accessibility bus, the window manager
    "$PYTHON" -W ignore::DeprecationWarning "$(dirname "$SELF")/orca_test.py" "$QUORVIN" "$WORK"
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
for tool in dbus-run-session dbus-send Xvfb xdpyinfo xdotool openbox wmctrl xkbcomp; do
    command -v "$tool" >/dev/null || missing+=" $tool"
done
[ -x "$LAUNCHER" ] || missing+=" $LAUNCHER"
"$PYTHON" -W ignore::DeprecationWarning -c 'import pyatspi' 2>/dev/null || missing+=" pyatspi"
"$PYTHON" -c 'import orca.orca_platform' 2>/dev/null || missing+=" orca"
if [ -n "$missing" ]; then
    echo "SKIPPED: the screen reader Orca or its pieces are not installed (missing:$missing)"
    exit 77
fi

WORK=$(mktemp -d)
keep() { [ "${QUORVIN_E2E_KEEP:-0}" = 1 ]; }
trap 'if keep; then echo "kept in $WORK"; else rm -rf "$WORK"; fi' EXIT
mkdir -p "$WORK/run" "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
cp "$SOURCE/data/coaxtype.tbl" "$WORK/run/"
# A home of its own, and every XDG folder in it: Orca keeps its settings there, the launcher
# its socket; GSettings in memory, so that nothing of this machine's user is read or changed.
env -u DISPLAY -u WAYLAND_DISPLAY -u SPEECHD_ADDRESS HOME="$WORK/home" \
    XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/runtime" \
    GSETTINGS_BACKEND=memory dbus-run-session -- bash "$SELF" --inner "$QUORVIN" "$WORK"
status=$?
if [ $status -ne 0 ]; then
    cat "$WORK/run/stderr.txt" >&2 2>/dev/null
    QUORVIN_E2E_KEEP=1
    fail "Orca does not speak the program as it should (kept in $WORK; Orca's log: orca.log)"
fi
echo "PASS"

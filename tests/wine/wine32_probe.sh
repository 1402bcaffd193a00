#!/usr/bin/env bash
# Whether 32-bit Windows programs run under Wine on this machine. Some kernels cannot run
# 32-bit programs at all; there Wine's 32-bit loader fails at once ("Exec format error").
# Runs the smallest 32-bit program of ours, wine32-probe.exe, in the tests' Wine prefix with a
# time limit, and writes the answer to WINDOWS_BUILD_DIR/wine32.probe: "yes", or "no", a tab
# and the reason. The Wine tests read it and skip with that reason. Exits 0 once it has an
# answer, 1 when it cannot ask (no wine32-probe.exe: run scripts/build-windows).
# Usage: wine32_probe.sh WINDOWS_BUILD_DIR
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/prefix.sh"
WINDOWS=$(realpath -m "${1:?usage: wine32_probe.sh WINDOWS_BUILD_DIR}")
PROGRAM=$WINDOWS/wine/wine32-probe.exe
ANSWER=$WINDOWS/wine32.probe
EXPECTED="32-bit Windows programs run here"

answer() {
    printf '%s\n' "$1" >"$ANSWER.new" && mv "$ANSWER.new" "$ANSWER"
    if [ "$1" = yes ]; then
        echo "$EXPECTED"
    else
        echo "32-bit Windows programs cannot run here: ${1#no$'\t'}"
    fi
    exit 0
}

rm -f "$ANSWER"
[ -f "$PROGRAM" ] || {
    echo "FAIL: no $PROGRAM: run scripts/build-windows" >&2
    exit 1
}
if ! command -v wine >/dev/null || ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null |
    grep -q "install ok installed"; then
    answer "no"$'\t'"Wine with its 32-bit part is not installed (Debian: wine wine32:i386 after dpkg --add-architecture i386; ./scripts/test installs them when run as root)"
fi

wine_environment "$WINDOWS"
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
# The first line of what Wine said, as the reason.
reason() { grep -v '^[[:space:]]*$' "$LOG" | head -1 | cut -c1-300; }
if ! make_wine_prefix "$LOG"; then
    answer "no"$'\t'"wineboot could not make a Wine prefix: $(reason)"
fi
output=$(timeout 60 wine "$PROGRAM" </dev/null 2>"$LOG" | tr -d '\r')
status=$?
timeout 30 wineserver -k 2>/dev/null
[ "$output" = "$EXPECTED" ] && answer yes
[ "$status" = 124 ] && answer "no"$'\t'"wine32-probe.exe did not end within 60 s"
answer "no"$'\t'"wine32-probe.exe under Wine ended with status $status: $(reason)"

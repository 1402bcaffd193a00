#!/usr/bin/env bash
# Which Windows build runs under Wine on this machine. Some kernels cannot run 32-bit
# programs at all; there Wine's 32-bit loader fails at once ("Exec format error") while its
# 64-bit loader works. Runs the smallest program of ours, wine-probe.exe, first as built for
# 32-bit Windows (the release) with wine, then, only where that fails, as built for 64-bit
# Windows (beside WINDOWS_BUILD_DIR, with 64 after its name) with Wine's 64-bit loader, each
# in its build's Wine prefix with a time limit. Writes the answer to WINDOWS_BUILD_DIR/wine.probe:
#   32                    the 32-bit build runs
#   64<TAB>REASON         only the 64-bit build runs; REASON says why the 32-bit one cannot
#   no<TAB>REASON         neither runs
# The Wine tests read it (prefix.sh: use_wine_build). Exits 0 once it has an answer, 1 when
# it cannot ask (no wine-probe.exe: run scripts/build-windows).
# Usage: wine_probe.sh WINDOWS_BUILD_DIR
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/prefix.sh"
WINDOWS=$(realpath -m "${1:?usage: wine_probe.sh WINDOWS_BUILD_DIR}")
WINDOWS64=$(windows64_build "$WINDOWS")
ANSWER=$WINDOWS/wine.probe

answer() {
    printf '%s\n' "$1" >"$ANSWER.new" && mv "$ANSWER.new" "$ANSWER"
    case ${1%%$'\t'*} in
    32) echo "32-bit Windows programs run here" ;;
    64) echo "64-bit Windows programs run here; 32-bit ones cannot: ${1#*$'\t'}" ;;
    *) echo "Windows programs cannot run here: ${1#*$'\t'}" ;;
    esac
    exit 0
}

rm -f "$ANSWER"
[ -f "$WINDOWS/wine/wine-probe.exe" ] || {
    echo "FAIL: no $WINDOWS/wine/wine-probe.exe: run scripts/build-windows" >&2
    exit 1
}
command -v wine >/dev/null ||
    answer "no"$'\t'"Wine is not installed (Debian: wine wine64 wine32:i386 after dpkg --add-architecture i386; ./scripts/test installs them when run as root)"

LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
# The first line of what Wine said, as the reason.
reason() { grep -v '^[[:space:]]*$' "$LOG" | head -1 | cut -c1-300; }
# try BUILD_DIR BITS: whether that build's wine-probe.exe runs under $WINE; why not in WHY.
try() {
    local build=$1 bits=$2 output status
    wine_environment "$build"
    if ! make_wine_prefix "$LOG"; then
        WHY="wineboot could not make a Wine prefix: $(reason)"
        return 1
    fi
    output=$(timeout 60 "$WINE" "$build/wine/wine-probe.exe" </dev/null 2>"$LOG" | tr -d '\r')
    status=${PIPESTATUS[0]}
    timeout 30 wineserver -k 2>/dev/null
    [ "$output" = "$bits-bit Windows programs run here" ] && return 0
    if [ "$status" = 124 ]; then
        WHY="wine-probe.exe did not end within 60 s"
    else
        WHY="wine-probe.exe under Wine ended with status $status: $(reason)"
    fi
    return 1
}

if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
    why32="Wine's 32-bit part is not installed (Debian: wine32:i386 after dpkg --add-architecture i386)"
elif WINE=wine try "$WINDOWS" 32; then
    answer 32
else
    why32=$WHY
fi

loader=$(wine64_loader)
[ -n "$loader" ] ||
    answer "no"$'\t'"$why32; Wine's 64-bit loader is not installed either (Debian: wine64)"
[ -f "$WINDOWS64/wine/wine-probe.exe" ] ||
    answer "no"$'\t'"$why32; and there is no 64-bit build to run instead (no $WINDOWS64/wine/wine-probe.exe: run scripts/build-windows)"
WINE=$loader WINELOADER=$loader try "$WINDOWS64" 64 && answer "64"$'\t'"$why32"
answer "no"$'\t'"$why32; the 64-bit build does not run either: $WHY"

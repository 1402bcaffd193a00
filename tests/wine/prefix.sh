# The Wine prefix that the Wine tests share, kept in the Windows build. Sourced by the tests.
# shellcheck shell=bash

# wine_environment WINDOWS_BUILD_DIR: the prefix, a quiet Wine that asks nothing, and the
# Russian locale, whose ANSI code page (1251) the dialog's texts need. Wine must start
# without a display: a server started on one would keep that desktop.
wine_environment() {
    export WINEPREFIX=$1/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
    unset DISPLAY WAYLAND_DISPLAY
    [ -n "${WINE:-}" ] || WINE=wine
}

# make_wine_prefix LOG: makes the prefix once (wineboot takes a while); false when wineboot
# fails, with its output in LOG.
make_wine_prefix() {
    [ -f "$WINEPREFIX/.quorvin-ready" ] && return 0
    rm -rf "$WINEPREFIX"
    timeout 180 "$WINE" wineboot -i >"$1" 2>&1 || return 1
    timeout 30 wineserver -w
    touch "$WINEPREFIX/.quorvin-ready"
}

# The 64-bit build lies beside the 32-bit one: build-windows64 beside build-windows.
windows64_build() { echo "${1%/}64"; }

# Wine's 64-bit loader, which runs where the kernel runs no 32-bit program (Debian keeps it
# off the PATH); nothing when there is none.
wine64_loader() {
    command -v wine64 2>/dev/null && return 0
    [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64
    return 0
}

# use_wine_build WINDOWS_BUILD_DIR: the build that the Wine tests run here, as the probe
# (wine_probe.sh) found: the 32-bit build as released where 32-bit programs run, else the
# 64-bit build under Wine's 64-bit loader; where neither runs, the calling test ends as
# skipped (status 77) with the probe's reason. Sets WINE_BUILD (the build's folder), WINE
# (the command that runs its programs) and WINE_BITS (32 or 64), and says which build runs.
use_wine_build() {
    local answer
    answer=$(wine_answer "$1") || {
        echo "FAIL: the probe of Windows programs under Wine could not run" >&2
        exit 1
    }
    case ${answer%%$'\t'*} in
    32)
        WINE_BUILD=$(realpath -m "$1") WINE=wine WINE_BITS=32
        echo "Running the 32-bit Windows build under Wine."
        ;;
    64)
        WINE_BUILD=$(realpath -m "$(windows64_build "$1")") WINE=$(wine64_loader) WINE_BITS=64
        # Programs that Wine starts by itself are started by the same loader.
        export WINELOADER=$WINE
        echo "Running the 64-bit Windows build under Wine (32-bit programs cannot run" \
            "here: ${answer#*$'\t'})."
        ;;
    *)
        echo "SKIPPED: Windows programs cannot run under Wine here: ${answer#*$'\t'}"
        exit 77
        ;;
    esac
    export WINE WINE_BUILD WINE_BITS
}

# wine_answer WINDOWS_BUILD_DIR: prints the probe's answer ("32"; "64", a tab and why 32-bit
# programs cannot run; or "no", a tab and the reason); runs the probe first when it has not
# run.
wine_answer() {
    local answer=$1/wine.probe
    [ -f "$answer" ] || bash "$(dirname "${BASH_SOURCE[0]}")/wine_probe.sh" "$1" >/dev/null ||
        return 1
    cat "$answer"
}

# skip_unless_desktop_tools TOOL...: the tools these tests drive a desktop with, and the
# Russian locale; where the machine lacks one (./scripts/test installs them when run as
# root), the calling test ends as skipped with what is missing.
skip_unless_desktop_tools() {
    local missing=() tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] || {
        echo "SKIPPED: tools missing here: ${missing[*]} (./scripts/test installs them as root)"
        exit 77
    }
    locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' || {
        echo "SKIPPED: the ru_RU.UTF-8 locale is missing here (./scripts/test makes it as root;" \
            "or: sed -i 's/^# *ru_RU.UTF-8 UTF-8\$/ru_RU.UTF-8 UTF-8/' /etc/locale.gen && locale-gen)"
        exit 77
    }
}

# start_virtual_display DIR: starts Xvfb on a display number it picks itself (no race with
# other tests), its log and the number in DIR. Sets xvfb (the server's process) and
# DISPLAY_NAME (":N"); false when the server does not start within 20 s.
start_virtual_display() {
    exec 4> >(cat >"$1/display")
    Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
    xvfb=$!
    exec 4>&-
    local deadline=$((SECONDS + 20))
    until [ -s "$1/display" ]; do
        kill -0 "$xvfb" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    DISPLAY_NAME=:$(head -1 "$1/display")
}

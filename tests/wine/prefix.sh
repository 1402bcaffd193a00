# The Wine prefix that the Wine tests share, kept in the Windows build. Sourced by the tests.
# shellcheck shell=bash

# wine_environment WINDOWS_BUILD_DIR: the prefix, a quiet Wine that asks nothing, and the
# Russian locale, whose ANSI code page (1251) the dialog's texts need. Wine must start
# without a display: a server started on one would keep that desktop.
wine_environment() {
    export WINEPREFIX=$1/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
    unset DISPLAY WAYLAND_DISPLAY
}

# make_wine_prefix LOG: makes the prefix once (wineboot takes a while); false when wineboot
# fails, with its output in LOG.
make_wine_prefix() {
    [ -f "$WINEPREFIX/.quorvin-ready" ] && return 0
    rm -rf "$WINEPREFIX"
    timeout 180 wineboot -i >"$1" 2>&1 || return 1
    timeout 30 wineserver -w
    touch "$WINEPREFIX/.quorvin-ready"
}

# skip_unless_wine32 WINDOWS_BUILD_DIR: some machines cannot run 32-bit programs at all;
# there the calling test ends as skipped (status 77) with the probe's reason.
skip_unless_wine32() {
    local answer
    answer=$(wine32_answer "$1") || {
        echo "FAIL: the probe of 32-bit Windows programs could not run" >&2
        exit 1
    }
    if [ "${answer%%$'\t'*}" != yes ]; then
        echo "SKIPPED: 32-bit Windows programs cannot run here: ${answer#*$'\t'}"
        exit 77
    fi
}

# wine32_answer WINDOWS_BUILD_DIR: prints "yes", or "no" and the reason after a tab, as the
# probe (wine32_probe.sh) found; runs the probe first when it has not run.
wine32_answer() {
    local answer=$1/wine32.probe
    [ -f "$answer" ] || bash "$(dirname "${BASH_SOURCE[0]}")/wine32_probe.sh" "$1" >/dev/null ||
        return 1
    cat "$answer"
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

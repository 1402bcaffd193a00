#!/usr/bin/env bash
# The installed program on a virtual desktop, started as a new user would start it: an
# empty home and an empty current directory. It shows the cable table installed with it,
# keeps its settings in ~/.config/quorvin, starts in metric units with --metric, and a
# SIGTERM closes it as the close box does, and signals that follow wait for that close.
#   installed_desktop_test.sh BUILD_DIR
set -uo pipefail
SELF=$(realpath "$0")
source "$(dirname "$SELF")/../support/shell.sh" # fail, wait_for

if [ "${1:-}" = --on-desktop ]; then
    ROOT=$2
    WORK=$3
    QUORVIN=$ROOT/usr/bin/quorvin
    export HOME=$WORK/home
    unset XDG_CONFIG_HOME
    mkdir -p "$HOME" "$WORK/cwd"
    cd "$WORK/cwd"
    settings=$HOME/.config/quorvin/Quorvin.ini
    value() { sed -n "s/^$1\t\(.*\)\r\?$/\1/p" "$settings" | tr -d '\r'; }

    pixel() {
        timeout 20 import -window root -depth 8 -crop "1x1+$(($1 + client_x))+$(($2 + client_y))" \
            txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1
    }
    # The window's part of the screen, as the user sees it (a capture of the window itself
    # can fail while the window manager is still framing it). grep reads all that convert
    # writes: with -q it would stop at the first match, and convert, still writing, would
    # end on SIGPIPE, which pipefail makes the pipeline's failure.
    window_shows() {
        rm -f "$WORK/window.png"
        timeout 20 import -window root -depth 8 -crop "${client_w}x${client_h}+${client_x}+${client_y}" \
            "$WORK/window.png" 2>>"$WORK/import.log" &&
            convert "$WORK/window.png" -unique-colors txt:- | grep -i "#$1" >/dev/null
    }
    # start [options]: the installed program, its window found and drawn.
    start() {
        "$QUORVIN" "$@" >>"$WORK/stdout.txt" 2>>"$WORK/stderr.txt" &
        app=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -1)
        [ -n "$window" ] || fail "quorvin $*: no window appeared"
        where() {
            eval "$(xwininfo -id "$window" |
                sed -n 's/^ *Absolute upper-left X: *\([0-9-]*\)/client_x=\1/p;
                        s/^ *Absolute upper-left Y: *\([0-9-]*\)/client_y=\1/p;
                        s/^ *Width: *\([0-9]*\)/client_w=\1/p;
                        s/^ *Height: *\([0-9]*\)/client_h=\1/p')"
        }
        # Where it is once drawn: the window manager may still move it into its frame.
        drawn() { where && window_shows FFFF64; }
        wait_for 20 drawn ||
            fail "quorvin $*: the window was never drawn ($(tail -1 "$WORK/import.log" 2>/dev/null))"
    }
    # finish: the status the program ended with.
    finish() {
        timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end"
        wait "$app"
    }
    # Dialog units to pixels: x * 6 / 4, y * 13 / 8, halves rounded up.
    dlu_x() { echo $((($1 * 6 + 2) / 4)); }
    dlu_y() { echo $((($1 * 13 + 4) / 8)); }

    # The first start: the cable list holds the installed cables; one is chosen, Exit.
    start
    [ -f "$HOME/.config/quorvin/coaxtype.tbl" ] || fail "no cable table in ~/.config/quorvin"
    # The menu entry's StartupWMClass names this window's class.
    class=$(sed -n 's/^StartupWMClass=//p' "$ROOT/usr/share/applications/org.quorvin.Quorvin.desktop")
    timeout 20 xprop -id "$window" WM_CLASS | grep -F "\"$class\"" >/dev/null ||
        fail "StartupWMClass=$class, but the window has $(xprop -id "$window" WM_CLASS)"
    # The software-drawn window is presented without an OpenGL driver (tens of megabytes).
    ! grep -qE 'libGLX?[._]|libEGL|_dri\.so|libgallium' "/proc/$app/maps" ||
        fail "the program loaded an OpenGL driver: $(grep -oE '[^ ]*(GL|dri)[^ ]*' "/proc/$app/maps" | sort -u)"
    list_x=$(dlu_x 100)
    below_y=$(dlu_y 133)
    before=$(pixel "$list_x" "$below_y")
    xdotool mousemove --window "$window" "$list_x" "$(dlu_y 115)" click 1
    pixel_is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
    wait_for 20 pixel_is_not "$list_x" "$below_y" "$before" || fail "the cable list did not drop"
    timeout 20 import -window root "$WORK/dropped.png"
    xdotool mousemove --window "$window" "$(dlu_x 95)" "$((below_y + 32))" click 1
    sleep 0.3
    xdotool mousemove --window "$window" "$(dlu_x 204)" "$(dlu_y 227)" click 1
    finish
    status=$?
    [ "$status" = 0 ] || fail "after Exit the status is $status"
    [ -f "$settings" ] || fail "choosing a cable and closing wrote no ~/.config/quorvin/Quorvin.ini"
    cable=$(value coaxchoice)
    table=$ROOT/usr/share/quorvin/coaxtype.tbl
    row=$(grep -v '^;' "$table" | grep -F -- "$cable"$'\t' | head -1)
    first=$(grep -v '^;' "$table" | grep -m1 $'\t')
    [ -n "$cable" ] && [ -n "$row" ] && [ "$row" != "$first" ] ||
        fail "the chosen cable '$cable' is not one of the installed table's cables"
    [ "$(value metric)" = no ] && [ "$(value formdiam)" = 1.625 ] ||
        fail "first run's settings: $(cat "$settings")"

    # --metric: the design in metric units; SIGTERM saves it as the close box would.
    start --metric
    kill -TERM "$app"
    finish
    status=$?
    [ "$status" = 0 ] || fail "after SIGTERM the status is $status, expected 0"
    [ "$(value metric)" = yes ] && [ "$(value formdiam)" = 4.128 ] &&
        [ "$(value coaxchoice)" = "$cable" ] ||
        fail "with --metric and SIGTERM the settings are: $(cat "$settings")"

    # --imperial, then SIGHUP: back in inches.
    start --imperial
    kill -HUP "$app"
    finish
    status=$?
    [ "$status" = 0 ] && [ "$(value metric)" = no ] && [ "$(value formdiam)" = 1.625 ] ||
        fail "with --imperial and SIGHUP: status $status, settings $(cat "$settings")"

    # Signals in a row, as a session's end sends them: the later ones wait for the close
    # that the first began, so the design is saved (in cm again, with --metric).
    start --metric
    kill -STOP "$app"
    kill -HUP "$app"
    kill -TERM "$app"
    kill -INT "$app"
    kill -CONT "$app"
    finish
    status=$?
    [ "$status" = 0 ] && [ "$(value metric)" = yes ] ||
        fail "after three signals in a row: status $status, settings $(cat "$settings")"

    [ -z "$(ls -A "$WORK/cwd")" ] || fail "files were made in the current directory: $(ls "$WORK/cwd")"
    [ ! -s "$WORK/stderr.txt" ] || fail "the program wrote to standard error: $(cat "$WORK/stderr.txt")"
    exit 0
fi

BUILD=$1
missing=()
for tool in xvfb-run xauth xdotool import convert xwininfo xprop timeout; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] ||
    fail "missing tools: ${missing[*]} (Debian: xvfb xauth xdotool imagemagick x11-utils)"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DESTDIR=$WORK/root cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY timeout 240 \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$SELF" --on-desktop "$WORK/root" "$WORK/run"
status=$?
if [ "$status" != 0 ]; then
    trap - EXIT
    fail "on the desktop ($status); screenshots and logs kept in $WORK/run"
fi
echo "installed on the desktop: all checks passed"

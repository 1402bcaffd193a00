#!/usr/bin/env bash
# The program on a desktop, driven as a user drives it: under a virtual X server with a
# window manager, it types a frequency, opens the cable list and lets another window take
# the focus (the list must close), picks a cable from the dropped list with the mouse,
# minimises and restores the window six times, each time looking that it is drawn exactly
# as before, and closes it with the window manager's close request; the settings file must
# then hold what was chosen and the exit status be 0. The frame must offer neither
# maximising nor sizing. Another copy, its cable chosen, has its window destroyed by
# another program: it must end as on the close request, its settings saved.
# Without any desktop, or when the X server goes away under it, the program must say so in
# one line and end with status 1.
#
# Usage: desktop_test.sh QUORVIN SOURCE_DIR
# With QUORVIN_E2E_KEEP=1 the screenshots and logs are kept (as on a failure).
# Needs (Debian): xvfb xauth xdotool wmctrl openbox imagemagick x11-utils
set -uo pipefail
export LC_ALL=C
SELF=$(realpath "$0")

if [ "${1:-}" = --on-desktop ]; then
    on_desktop=1
    shift
else
    on_desktop=0
fi
if [ $# -lt 2 ]; then
    echo "usage: $0 QUORVIN SOURCE_DIR" >&2
    exit 2
fi
QUORVIN=$(realpath "$1")
SOURCE=$(realpath "$2")

source "$(dirname "$SELF")/../support/shell.sh" # fail, wait_for

# ---- On the virtual desktop (run by the part below through xvfb-run) -----------------
if [ "$on_desktop" = 1 ]; then
    WORK=$PWD
    pids=()
    cleanup() {
        local pid
        for pid in "${pids[@]}"; do
            kill "$pid" 2>/dev/null
            kill -CONT "$pid" 2>/dev/null # held still by a round that failed
        done
    }
    trap cleanup EXIT

    # The colour of the screen at a point of the window's client area, as RRGGBB.
    pixel() {
        timeout 20 import -window root -crop "1x1+$((client_x + $1))+$((client_y + $2))" -depth 8 txt:- |
            grep -o '#[0-9A-F]\{6\}' | head -1 | tr -d '#'
    }
    pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
    pixel_is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
    # Whether the window's picture holds a colour (RRGGBB). What a tool prints is taken
    # whole before grep -q looks into it: grep -q stops at the first match, and the tool,
    # still writing, would end on SIGPIPE, which pipefail makes the pipeline's failure.
    window_shows() {
        local colors
        timeout 20 import -window "$window" -depth 8 "$WORK/window.png" 2>/dev/null &&
            colors=$(convert "$WORK/window.png" -unique-colors txt:-) &&
            grep -qi "#$1" <<<"$colors"
    }
    screenshot() { timeout 20 import -window root "$WORK/$1.png"; }

    HOME=$WORK/home start_window_manager "$WORK/openbox.log" || fail "the window manager did not start"
    pids+=("$wm_pid")

    # A shown window that xdotool's search (its arguments) finds, into found. A search
    # ends with an X error when any window goes away while it looks (a program's start
    # makes and removes windows of its own), so a search that finds nothing is repeated.
    search_window() {
        found=$(timeout 20 xdotool search --onlyvisible "$@" 2>/dev/null | head -1)
        [ -n "$found" ]
    }

    # Where the client area of window is on the screen, and its size.
    locate() {
        eval "$(xwininfo -id "$window" |
            sed -n 's/^ *Absolute upper-left X: *\([0-9-]*\)/client_x=\1/p;
                    s/^ *Absolute upper-left Y: *\([0-9-]*\)/client_y=\1/p;
                    s/^ *Width: *\([0-9]*\)/client_width=\1/p;
                    s/^ *Height: *\([0-9]*\)/client_height=\1/p')"
    }

    "$QUORVIN" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt" &
    app=$!
    pids+=("$app")
    wait_for 20 search_window --name '^Quorvin' || fail "no window named Quorvin appeared"
    window=$found
    locate
    echo "client area: ${client_width}x${client_height} at $client_x,$client_y"

    # The client area is the dialog's: 236 x 241 dialog units at 6 x 13 pixels per 4 x 8.
    [ "$client_width" = 354 ] && [ "$client_height" = 392 ] ||
        fail "client area ${client_width}x${client_height}, expected 354x392"
    # Drawn: the result fields are pale yellow (255, 255, 100).
    wait_for 20 window_shows FFFF64 || {
        screenshot start
        fail "the window never showed the result fields' yellow (see $WORK/start.png)"
    }
    # The title in UTF-8 ("Quorvin — ©", which xprop shows in octal here) and the icon.
    title=$(timeout 20 xprop -id "$window" _NET_WM_NAME)
    grep -qF '(UTF8_STRING) = "Quorvin \342\200\224 \302\251' <<<"$title" ||
        fail "the title is not the caption in UTF-8: $title"
    icon=$(timeout 20 xprop -id "$window" _NET_WM_ICON)
    grep -q 'Icon (32 x 32)' <<<"$icon" || fail "the window has no 32 x 32 icon"

    # The frame's controls, from the style (caption, system menu, minimise box): the Motif
    # hints offer moving, minimising and closing and draw border, title, menu and minimise
    # box; nothing to maximise or size. The size hints fix the size.
    motif=$(timeout 20 xprop -id "$window" _MOTIF_WM_HINTS)
    read -r flags functions decorations < <(sed -n \
        's/.* = \(0x[0-9a-f]*\), \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*/\1 \2 \3/p' <<<"$motif")
    [ -n "${decorations:-}" ] || fail "the window has no Motif hints: $motif"
    # Functions: resize 2, move 4, minimise 8, maximise 16, close 32. Decorations: border 2,
    # sizing handles 4, title 8, menu 16, minimise 32, maximise 64.
    [ $((flags)) = 3 ] && [ $((functions)) = $((4 | 8 | 32)) ] &&
        [ $((decorations)) = $((2 | 8 | 16 | 32)) ] ||
        fail "the Motif hints are not those of the style (want 0x3, 0x2c, 0x3a): $motif"
    normal=$(timeout 20 xprop -id "$window" WM_NORMAL_HINTS)
    grep -q 'minimum size: 354 by 392' <<<"$normal" &&
        grep -q 'maximum size: 354 by 392' <<<"$normal" ||
        fail "the size hints do not fix the size at 354 x 392: $normal"
    # The window manager took them so: it allows neither maximising nor sizing, and a
    # request to maximise leaves the window as it is. Its answer to a later request (to
    # keep the window above others) shows that it has dealt with the first.
    actions=$(timeout 20 xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    ! grep -qE 'MAXIMIZE|ACTION_RESIZE' <<<"$actions" ||
        fail "the window manager allows maximising or sizing: $actions"
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    wmctrl -i -r "$window" -b add,above
    wait_for 20 bash -c "xprop -id $window _NET_WM_STATE | grep -q ABOVE" ||
        fail "the window manager did not answer"
    wmctrl -i -r "$window" -b remove,above
    locate
    state=$(timeout 20 xprop -id "$window" _NET_WM_STATE)
    [ "$client_width" = 354 ] && [ "$client_height" = 392 ] && ! grep -q MAXIMIZED <<<"$state" ||
        fail "a request to maximise changed the window: ${client_width}x${client_height}, $state"
    timeout 20 xdotool windowactivate --sync "$window" || fail "the window was not activated"

    # Dialog units to pixels: x * 6 / 4, y * 13 / 8, halves rounded up.
    dlu_x() { echo $((($1 * 6 + 2) / 4)); }
    dlu_y() { echo $((($1 * 13 + 4) / 8)); }
    # The frequency field (75, 42, 35 x 13): select its text, type, step on with Tab.
    xdotool mousemove --window "$window" "$(dlu_x 92)" "$(dlu_y 48)" click 1
    xdotool key End shift+Home
    xdotool type --delay 30 14.1
    xdotool key Tab

    # The cable list (75, 109, 56 wide) opens with a click: the list shows below the
    # field, where a point changes colour.
    list_x=$(dlu_x 100)
    below_y=$(dlu_y 133)
    before=$(pixel "$list_x" "$below_y")
    drop_list() {
        xdotool mousemove --window "$window" "$list_x" "$(dlu_y 115)" click 1
        wait_for 20 pixel_is_not "$list_x" "$below_y" "$before" || {
            screenshot list
            fail "the cable list did not drop (see $WORK/list.png)"
        }
    }
    drop_list
    screenshot dropped

    # Another program's window taking the focus closes the list: a second copy of the
    # program, in a folder of its own and moved beside the first.
    mkdir "$WORK/other"
    (cd "$WORK/other" && exec "$QUORVIN" >stdout.txt 2>stderr.txt) &
    other=$!
    pids+=("$other")
    wait_for 20 search_window --pid "$other" || fail "the second copy showed no window"
    other_window=$found
    timeout 20 xdotool windowmove --sync "$other_window" 420 100
    timeout 20 xdotool windowactivate --sync "$other_window" ||
        fail "the second window was not activated"
    wait_for 20 pixel_is "$list_x" "$below_y" "$before" || {
        screenshot focus
        fail "the list stayed open when another window took the focus (see $WORK/focus.png)"
    }
    wmctrl -i -c "$other_window"
    timeout 20 tail --pid="$other" -f /dev/null || fail "the second copy did not end"
    wait "$other" || fail "the second copy ended with status $?: $(cat "$WORK/other/stderr.txt")"
    timeout 20 xdotool windowactivate --sync "$window" || fail "the window was not activated"

    # Then a cable is chosen: the list opens again and a click on its third row closes it.
    drop_list
    xdotool mousemove --window "$window" "$(dlu_x 95)" "$((below_y + 16))" click 1
    wait_for 20 pixel_is "$list_x" "$below_y" "$before" || {
        screenshot chosen
        fail "the cable list did not close on a click into it (see $WORK/chosen.png)"
    }
    screenshot chosen

    # Minimised and restored by the window manager, again and again: each time the window
    # is drawn again, exactly as it was before.
    same_picture() {
        timeout 20 import -window "$window" -depth 8 "$WORK/restored.png" 2>/dev/null &&
            compare -metric AE "$WORK/before.png" "$WORK/restored.png" null: 2>/dev/null
    }
    # The picture before: once two grabs in a row are alike.
    settled() {
        same_picture && return 0
        mv "$WORK/restored.png" "$WORK/before.png" 2>/dev/null
        return 1
    }
    timeout 20 import -window "$window" -depth 8 "$WORK/before.png"
    wait_for 20 settled || fail "the window's picture does not settle"
    # In the even rounds the program is held still meanwhile, as a busy program is: it
    # hears of the minimise only when the window is back, and must not minimise it again.
    for round in 1 2 3 4 5 6; do
        [ $((round % 2)) = 0 ] && kill -STOP "$app"
        timeout 20 xdotool windowminimize --sync "$window"
        wait_for 20 bash -c "xprop -id $window WM_STATE | grep -q Iconic" ||
            fail "round $round: the window was not minimised"
        wmctrl -i -a "$window"
        wait_for 20 bash -c "xprop -id $window WM_STATE | grep -q Normal" ||
            fail "round $round: the window was not restored"
        kill -CONT "$app"
        wait_for 20 same_picture || {
            cp "$WORK/restored.png" "$WORK/restored-$round.png"
            screenshot "restored-$round-screen"
            fail "round $round: the restored window was not drawn as before" \
                "(see $WORK/before.png and $WORK/restored-$round.png)"
        }
    done

    # The close box: the window manager asks the window to close (WM_DELETE_WINDOW).
    wmctrl -i -c "$window"
    timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end on the close request"
    wait "$app"
    echo "$?" >"$WORK/status.txt"

    # Another program destroys the window (xdotool's windowclose does): the program ends
    # as on the close request. A copy in a folder of its own chooses a cable first, so that
    # there are settings to save.
    mkdir "$WORK/gone"
    cp "$SOURCE/data/coaxtype.tbl" "$WORK/gone/"
    (cd "$WORK/gone" && exec "$QUORVIN" >stdout.txt 2>stderr.txt) &
    gone=$!
    pids+=("$gone")
    wait_for 20 search_window --pid "$gone" || fail "the copy to be destroyed showed no window"
    window=$found
    locate
    timeout 20 xdotool windowactivate --sync "$window" || fail "the window was not activated"
    wait_for 20 window_shows FFFF64 || fail "the copy to be destroyed was never drawn"
    before=$(pixel "$list_x" "$below_y")
    drop_list
    xdotool mousemove --window "$window" "$(dlu_x 95)" "$((below_y + 16))" click 1
    wait_for 20 pixel_is "$list_x" "$below_y" "$before" ||
        fail "the cable list of the copy to be destroyed did not close on a click into it"
    timeout 20 xdotool windowclose "$window" || fail "xdotool could not destroy the window"
    timeout 20 tail --pid="$gone" -f /dev/null ||
        fail "the program lingered after its window was destroyed"
    wait "$gone"
    echo "$?" >"$WORK/gone/status.txt"
    exit 0
fi

# ---- The test ------------------------------------------------------------------------
missing=()
for tool in xvfb-run Xvfb xauth xdotool wmctrl openbox import convert compare xwininfo xprop timeout; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] ||
    fail "missing tools: ${missing[*]} (Debian: xvfb xauth xdotool wmctrl openbox imagemagick x11-utils)"
[ -x "$QUORVIN" ] || fail "no program at $QUORVIN"

# In a build with AddressSanitizer: the desktop's libraries (D-Bus, Xlib) keep memory to
# the end that the leak checker would report as the program's; memory errors still count.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

WORK=$(mktemp -d)
# A copy started in a folder without its files works in the configuration folder.
export XDG_CONFIG_HOME="$WORK/config"
trap 'rm -rf "$WORK"' EXIT
table="$SOURCE/data/coaxtype.tbl"

# Without any desktop: one line on standard error, nothing else, status 1, no settings.
mkdir "$WORK/nodesktop"
cp "$table" "$WORK/nodesktop/"
(cd "$WORK/nodesktop" && env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET \
    -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER timeout 20 "$QUORVIN" >out.txt 2>err.txt)
status=$?
[ "$status" = 1 ] || fail "without a desktop the exit status is $status, expected 1"
[ "$(wc -l <"$WORK/nodesktop/err.txt")" = 1 ] && [ -s "$WORK/nodesktop/err.txt" ] ||
    fail "without a desktop standard error is not one line: $(cat "$WORK/nodesktop/err.txt")"
[ ! -s "$WORK/nodesktop/out.txt" ] || fail "without a desktop something went to standard output"
[ ! -e "$WORK/nodesktop/Quorvin.ini" ] || fail "without a desktop a settings file was written"

# The X server going away under the running program, as when the session ends: the
# window closes as its close box closes it, so the design is saved, and the program ends
# with status 1 and one line on standard error.
mkdir "$WORK/lost"
cp "$table" "$WORK/lost/"
cable=$(grep -v '^;' "$table" | grep $'\t' | sed -n 2p | cut -f1)
printf 'coaxchoice\t%s\nfrequency\t14.1\n' "$cable" >"$WORK/lost/Quorvin.ini"
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$WORK/lost/display" 2>/dev/null &
server=$!
wait_for 20 test -s "$WORK/lost/display" || fail "Xvfb did not start"
lost=:$(cat "$WORK/lost/display")
(cd "$WORK/lost" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$lost" \
    timeout 90 "$QUORVIN" >out.txt 2>err.txt) &
program=$!
created() { DISPLAY="$lost" xdotool search --name '^Quorvin' >/dev/null 2>&1; }
wait_for 60 created || {
    kill "$server"
    fail "no window appeared on $lost;" \
        "the program $(kill -0 "$program" 2>/dev/null && echo runs || echo ended):" \
        "$(cat "$WORK/lost/err.txt")"
}
kill "$server"
wait "$program"
status=$?
wait "$server"
[ "$status" = 1 ] || fail "with the X server gone the exit status is $status, expected 1"
[ "$(wc -l <"$WORK/lost/err.txt")" = 1 ] ||
    fail "with the X server gone standard error is not one line: $(cat "$WORK/lost/err.txt")"
grep -q "^frequency"$'\t'"14.100"$'\r'"\$" "$WORK/lost/Quorvin.ini" &&
    grep -qF "$cable" "$WORK/lost/Quorvin.ini" ||
    fail "with the X server gone the design was not saved: $(cat -A "$WORK/lost/Quorvin.ini")"

# On the desktop.
mkdir "$WORK/desktop"
cp "$table" "$WORK/desktop/"
(cd "$WORK/desktop" && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY timeout 180 \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$SELF" --on-desktop "$QUORVIN" "$SOURCE")
desktop=$?
keep() {
    trap - EXIT
    echo "(screenshots and logs kept in $WORK/desktop)" >&2
}
[ "$desktop" = 0 ] || { keep; fail "the run on the desktop failed ($desktop)"; }

# What a copy that ran in DIR left: status 0, nothing on standard error, and its settings
# with FREQUENCY and the cable it chose: saved DIR FREQUENCY (the cable into cable).
saved() {
    local dir=$1 status settings row first capacitance diameter
    status=$(cat "$dir/status.txt" 2>/dev/null)
    [ "$status" = 0 ] || { keep; fail "$dir: the program ended with status '$status', expected 0"; }
    [ ! -s "$dir/stderr.txt" ] || { keep; fail "$dir: the program wrote to standard error"; }
    settings="$dir/Quorvin.ini"
    [ -f "$settings" ] || { keep; fail "$dir: no settings file was written"; }
    value() { sed -n "s/^$1\t\(.*\)\r\?$/\1/p" "$settings" | tr -d '\r'; }
    [ "$(value frequency)" = "$2" ] ||
        { keep; fail "$dir: frequency '$(value frequency)', expected $2"; }
    [ "$(value metric)" = no ] || { keep; fail "$dir: metric '$(value metric)', expected no"; }
    cable=$(value coaxchoice)
    # The chosen row of the table: a cable of its own, not the first row (own values).
    row=$(grep -v '^;' "$table" | grep -F -- "$cable"$'\t' | head -1)
    first=$(grep -v '^;' "$table" | grep -m1 $'\t')
    [ -n "$cable" ] && [ -n "$row" ] ||
        { keep; fail "$dir: the chosen cable '$cable' is not in the table"; }
    [ "$row" != "$first" ] || { keep; fail "$dir: the first row was chosen, not a cable"; }
    capacitance=$(printf '%.3f' "$(cut -f2 <<<"$row")")
    diameter=$(printf '%.3f' "$(cut -f3 <<<"$row")")
    [ "$(value capunit)" = "$capacitance" ] && [ "$(value coaxdiam)" = "$diameter" ] || {
        keep
        fail "$dir: cable '$cable': capunit $(value capunit), coaxdiam $(value coaxdiam);" \
            "the table says $capacitance and $diameter"
    }
}
saved "$WORK/desktop" 14.100
closed=$cable
saved "$WORK/desktop/gone" 7.055
[ -z "${QUORVIN_E2E_KEEP:-}" ] || keep
echo "PASS: 14.100 MHz with $closed saved on the close request, 7.055 MHz with $cable" \
    "when the window was destroyed; exit status 0"

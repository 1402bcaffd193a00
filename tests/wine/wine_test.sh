#!/usr/bin/env bash
# The Windows program under Wine, driven as a user drives it, against our own build driven
# through quorvin-script with the same steps (steps.tbl beside this script):
#   - after every step both windows show the same texts, cable choice, focus and selection
#     (read under Wine by quorvin-probe.exe, another Win32 program), and the step's checks
#     hold in both;
#   - both write the same Quorvin.ini, byte for byte, and quorvin.exe ends with status 0;
#   - trapcalc.exe prints what our trapcalc prints for the same designs.
# Runs the 32-bit build as released, or the 64-bit build where 32-bit programs cannot run
# (wine_probe.sh), and says which. Exits 77 (skipped) where neither runs under Wine, or where
# the machine lacks a tool or the locale the test needs.
#
# Usage: wine_test.sh SOURCE_DIR WINDOWS_BUILD_DIR QUORVIN_SCRIPT TRAPCALC [STEPS]
# STEPS is a table of steps (steps.tbl when not given). With QUORVIN_WINE_KEEP=1 the work
# folder (dumps, screenshots, logs) is kept.
# Needs (Debian): wine wine64 wine32:i386 xvfb openbox xdotool wmctrl imagemagick, the
# ru_RU.UTF-8 locale, and the Windows build (scripts/build-windows).
set -uo pipefail
SELF=$(realpath "$0")
HERE=$(dirname "$SELF")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- On the virtual desktop (run by the part below with DISPLAY set) ----------------
if [ "${1:-}" = --on-desktop ]; then
    shift
    WORK=$1 WINDOWS=$2
    probe() { timeout 40 "$WINE" "$WINDOWS/wine/quorvin-probe.exe" "$@" </dev/null 2>>"$WORK/probe.err"; }
    pids=()
    cleanup() {
        timeout 20 wineserver -k 2>/dev/null
        local pid
        for pid in "${pids[@]}"; do
            kill "$pid" 2>/dev/null
        done
    }
    trap cleanup EXIT
    screenshot() { timeout 20 import -window root "$WORK/$1.png" 2>/dev/null; }

    HOME=$WORK/home openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    pids+=($!)
    (cd "$WORK/wine" && exec "$WINE" "$WINDOWS/quorvin.exe" </dev/null >"$WORK/quorvin.out" 2>&1) &
    app=$!
    pids+=("$app")
    probe wait 30 || fail "no window of the class Trap was shown within 30 s"
    [ "$(probe codepage | tr -d '\r')" = 1251 ] ||
        fail "Wine's ANSI code page is $(probe codepage), not 1251: is the ru_RU.UTF-8 locale there?"
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvin' | head -1)
    [ -n "$window" ] || fail "the window named Quorvin is not on the X display"
    timeout 20 xdotool windowactivate --sync "$window" || fail "the window was not activated"

    # A step as a user does it: keys and typing through the X server, clicks at the middle
    # of the control that the probe finds.
    perform() {
        local command=$1 argument=$2
        case $command in
        start) ;;
        type) xdotool type --delay 30 -- "$argument" ;;
        key)
            local combo=${argument//Shift+/shift+}
            combo=${combo//Ctrl+/ctrl+}
            combo=${combo//Alt+/alt+}
            combo=${combo//Enter/Return}
            combo=${combo//Backspace/BackSpace}
            combo=${combo//PageUp/Prior}
            combo=${combo//PageDown/Next}
            xdotool key -- "$combo"
            ;;
        command) probe command "$argument" || fail "the command $argument was not posted" ;;
        close) wmctrl -i -c "$window" ;; # the close box: the window manager asks to close
        click)
            local point
            point=$(probe point "$argument" | tr -d '\r') || fail "no control $argument"
            # shellcheck disable=SC2086
            xdotool mousemove $point click 1
            ;;
        *) fail "unknown step '$command'" ;;
        esac
    }

    # The steps, each followed by a bounded wait until Wine's window shows what it must.
    index=0
    while IFS=$'\t' read -r -u 3 command argument; do
        index=$((index + 1))
        perform "$command" "$argument"
        [ -f "$WORK/expect.$index" ] || continue
        deadline=$((SECONDS + 15))
        # Done when every expected line is among Wine's.
        until probe dump | tr -d '\r' >"$WORK/wine.$index" &&
            ! grep -qvxF -f "$WORK/wine.$index" "$WORK/expect.$index"; do
            if [ "$SECONDS" -ge "$deadline" ]; then
                screenshot "step$index"
                echo "step $index ($command $argument): Wine's window differs (- expected, + Wine):"
                diff <(sort "$WORK/expect.$index") \
                    <(grep -F -f <(cut -f1 "$WORK/expect.$index" | sed 's/$/\t/') "$WORK/wine.$index" |
                        sort) | grep '^[<>]' | sed 's/^</-/; s/^>/+/'
                exit 1
            fi
        done
    done 3<"$WORK/steps"

    # The last step ends the program: it must end by itself, with status 0.
    timeout 30 tail --pid="$app" -f /dev/null || fail "quorvin.exe did not end after the last step"
    wait "$app"
    echo "$?" >"$WORK/status"
    probe gone 20 || fail "the window of the class Trap is still there"
    exit 0
fi

# ---- The test ------------------------------------------------------------------------
[ $# -eq 4 ] || [ $# -eq 5 ] || {
    echo "usage: $0 SOURCE_DIR WINDOWS_BUILD_DIR QUORVIN_SCRIPT TRAPCALC [STEPS]" >&2
    exit 2
}
STEPS=$(realpath "${5:-$HERE/steps.tbl}")
SOURCE=$(realpath "$1")
WINDOWS=$(realpath -m "$2")
RUNNER=$(realpath "$3")
TRAPCALC=$(realpath "$4")

source "$HERE/prefix.sh"
# What the machine must have, in order: a Wine that runs our programs, then the tools and the
# locale; a machine without one skips the test with the reason.
use_wine_build "$WINDOWS"
WINDOWS=$WINE_BUILD
skip_unless_desktop_tools Xvfb openbox xdotool wmctrl import timeout
for program in quorvin.exe trapcalc.exe wine/quorvin-probe.exe; do
    [ -f "$WINDOWS/$program" ] || fail "no $WINDOWS/$program: run scripts/build-windows"
done

WORK=$(mktemp -d)
kept=0 xvfb=
keep() {
    kept=1
    echo "(work folder kept: $WORK)" >&2
}
finish() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    [ "$kept" = 1 ] || rm -rf "$WORK"
}
trap finish EXIT
mkdir "$WORK/ours" "$WORK/wine" "$WORK/home"
cp "$SOURCE/data/coaxtype.tbl" "$WORK/ours/"
cp "$SOURCE/data/coaxtype.tbl" "$WORK/wine/"

# The table: each step as COMMAND<TAB>ARGUMENT, and its checks as dump lines.
index=0
while IFS= read -r line; do
    case $line in '#'* | '') continue ;; esac
    index=$((index + 1))
    step=$(sed 's/[[:space:]]*|.*//' <<<"$line")
    command=${step%% *}
    argument=
    [ "$command" = "$step" ] || argument=${step#* }
    printf '%s\t%s\n' "$command" "$argument" >>"$WORK/steps"
    sed -n 's/^[^|]*|//p' <<<"$line" | tr ';' '\n' | sed 's/^ *//; s/ *$//' | grep . |
        sed 's/=/\t/' >"$WORK/checks.$index"
done <"$STEPS"
steps=$index

# Our build first: the same steps through the scenario runner, with a dump after each.
while IFS=$'\t' read -r command argument; do
    [ "$command" = start ] || echo "$command${argument:+ $argument}"
    echo dump
done <"$WORK/steps" >"$WORK/ours/script"
(cd "$WORK/ours" && timeout 60 "$RUNNER" script >dumps 2>err) ||
    { keep; fail "quorvin-script failed: $(cat "$WORK/ours/err")"; }
# The lines of the window that both dumps hold, after each step; the checks must hold here
# too. The blanks of a check stand for the tabs of a line.
awk -v dir="$WORK" '
    /^dump$/ { n++; next }
    /^(IDC_|cables\t|focus\t|selection\t)/ { print > (dir "/expect." n) }
' "$WORK/ours/dumps"
rm -f "$WORK/expect.$steps" # the last step ends the program
# A check on a line that only the probe prints (the fixed labels, "dropped", "active") is
# Wine's alone.
for ((i = 1; i <= steps; i++)); do
    [ -f "$WORK/expect.$i" ] || continue
    while IFS=$'\t' read -r key value; do
        if ! grep -q "^$key"$'\t' "$WORK/expect.$i"; then
            printf '%s\t%s\n' "$key" "$value" >>"$WORK/expect.$i"
            continue
        fi
        line=$(grep -m1 "^$key"$'\t' "$WORK/expect.$i" | tr '\t' ' ' | sed 's/ *$//')
        [ "$line" = "$key $value" ] || {
            keep
            fail "step $i, our build: '$key $value' expected, the dump says '$line'"
        }
    done <"$WORK/checks.$i"
done

# trapcalc.exe against trapcalc: the same texts, line for line, for designs across the range;
# now and then a blank line, or blanks enough to make a line of a thousand characters.
awk 'BEGIN {
    pad = sprintf("%1000s", "")
    for (i = 0; i < 300; i++) {
        if (i % 50 == 7)
            print ""
        printf "%.3f %.3f %.3f %.3f%s %d\n", 1.8 + i * 0.097, 0.5 + (i % 17) * 0.21,
            0.1 + (i % 7) * 0.05, 15 + (i % 11) * 2.5, (i % 40 == 3 ? pad : ""), i % 2
    }
}' >"$WORK/designs"
wine_environment "$WINDOWS"
make_wine_prefix "$WORK/wineboot.log" ||
    { keep; fail "wineboot could not make the Wine prefix (see $WORK/wineboot.log)"; }
timeout 30 wineserver -k 2>/dev/null # a server left over would keep another locale
"$TRAPCALC" <"$WORK/designs" >"$WORK/trapcalc.ours"
timeout 60 "$WINE" "$WINDOWS/trapcalc.exe" <"$WORK/designs" 2>"$WORK/trapcalc.err" |
    tr -d '\r' >"$WORK/trapcalc.wine"
cmp -s "$WORK/trapcalc.ours" "$WORK/trapcalc.wine" || {
    keep
    diff "$WORK/trapcalc.ours" "$WORK/trapcalc.wine" | head -5
    fail "trapcalc.exe under Wine prints other results than trapcalc"
}

# Wine on a virtual desktop. Its server must start there: a server that a program without
# a display started would keep that desktop, on which no window can be made.
timeout 30 wineserver -k 2>/dev/null
start_virtual_display "$WORK" ||
    { keep; fail "the virtual X server did not start (see $WORK/xvfb.log)"; }
DISPLAY=$DISPLAY_NAME timeout 150 \
    bash "$SELF" --on-desktop "$WORK" "$WINDOWS" >"$WORK/desktop.log" 2>&1
desktop=$?
timeout 30 wineserver -k 2>/dev/null
if [ "$desktop" != 0 ]; then
    cat "$WORK/desktop.log"
    keep
    fail "the run under Wine failed ($desktop)"
fi
status=$(cat "$WORK/status" 2>/dev/null)
[ "$status" = 0 ] || { keep; fail "quorvin.exe ended with status '$status', expected 0"; }
# Both wrote the settings file, or neither did (no cable chosen).
[ -f "$WORK/ours/Quorvin.ini" ] || [ ! -f "$WORK/wine/Quorvin.ini" ] ||
    { keep; fail "quorvin.exe wrote a Quorvin.ini, our build none"; }
[ -f "$WORK/wine/Quorvin.ini" ] || [ ! -f "$WORK/ours/Quorvin.ini" ] ||
    { keep; fail "our build wrote a Quorvin.ini, quorvin.exe none"; }
[ ! -f "$WORK/ours/Quorvin.ini" ] || cmp "$WORK/ours/Quorvin.ini" "$WORK/wine/Quorvin.ini" || {
    diff <(cat -A "$WORK/ours/Quorvin.ini") <(cat -A "$WORK/wine/Quorvin.ini")
    keep
    fail "the two Quorvin.ini differ (< ours, > Wine)"
}
leftover=$(cd "$WORK/wine" && ls -A | grep -v -x -E 'coaxtype.tbl|Quorvin.ini' || true)
[ -z "$leftover" ] || { keep; fail "quorvin.exe left files behind: $leftover"; }
[ -z "${QUORVIN_WINE_KEEP:-}" ] || keep
settings="no Quorvin.ini in either"
[ ! -f "$WORK/wine/Quorvin.ini" ] || settings="Quorvin.ini alike ($(wc -c <"$WORK/wine/Quorvin.ini") bytes)"
echo "PASS: $(basename "$STEPS"): $steps steps alike under Wine ($WINE_BITS-bit build) and in our build;" \
    "$settings; exit status 0;" \
    "trapcalc.exe alike on $(grep -c . "$WORK/designs") designs"

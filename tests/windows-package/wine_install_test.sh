#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine, in a fresh Wine prefix of its own:
#   - "setup.exe /S" installs into %LOCALAPPDATA%\Programs\Quorvin the files of the portable
#     zip and the uninstaller, a Start-menu shortcut to quorvin.exe whose working folder is
#     that folder (no desktop shortcut unless asked for), and the entry of "Apps & features"
#     (the uninstaller's registration under HKCU);
#   - Quorvin started through that shortcut shows the design our own build shows at its
#     first start (read by quorvin-probe.exe as the Wine test reads it), takes a cable, and
#     on Exit writes there the Quorvin.ini our build writes for the same steps;
#     trapcalc.exe there prints the version of our quorvin --version;
#   - a second silent installation over it renews the program files and keeps that
#     Quorvin.ini and a cable table the user edited;
#   - the silent uninstallation removes the programs, texts, shortcut and registration and
#     keeps the user's two files; with no file of the user's left, it removes the folder.
# Where 32-bit programs cannot run (the probe says) but the 64-bit build can, the installer
# (a 32-bit program) is not run: Quorvin and trapcalc.exe are checked as unpacked from the
# win64 zip instead. Exits 77 (skipped) where no Windows program runs under Wine, or where the
# machine lacks a tool or the locale the test needs.
#
# Usage: wine_install_test.sh SOURCE_DIR WINDOWS_BUILD_DIR QUORVIN_SCRIPT QUORVIN
# QUORVIN (our program) gives the version. With QUORVIN_WINE_KEEP=1 the work folder (its
# screenshot of the installed Quorvin, logs) is kept.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
[ $# -eq 4 ] || {
    echo "usage: $0 SOURCE_DIR WINDOWS_BUILD_DIR QUORVIN_SCRIPT QUORVIN" >&2
    exit 2
}
SOURCE=$(realpath "$1")
WINDOWS=$(realpath -m "$2")
RUNNER=$(realpath "$3")
QUORVIN=$(realpath "$4")

WORK=
kept=0 xvfb='' openbox=
keep() { kept=1; }
finish() {
    [ -z "$WORK" ] || [ -z "${WINEPREFIX:-}" ] || timeout 30 wineserver -k 2>/dev/null
    [ -z "$openbox" ] || kill "$openbox" 2>/dev/null
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    if [ "$kept" = 1 ] || [ -n "${QUORVIN_WINE_KEEP:-}" ]; then
        echo "(work folder kept: $WORK)" >&2
    elif [ -n "$WORK" ]; then
        rm -rf "$WORK"
    fi
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    keep
    exit 1
}

source "$SOURCE/tests/wine/prefix.sh"
# What the machine must have, in order: a Wine that runs our programs, then the tools and the
# locale; a machine without one skips the test with the reason.
use_wine_build "$WINDOWS"
WINDOWS=$WINE_BUILD
skip_unless_desktop_tools Xvfb openbox xdotool import timeout python3 unzip
version=$("$QUORVIN" --version | head -1 | awk '{print $NF}')
# The 64-bit build has the zip alone.
SETUP=
[ "$WINE_BITS" = 64 ] || SETUP=$WINDOWS/quorvin-$version-setup.exe
ZIP=$WINDOWS/quorvin-$version-win$WINE_BITS.zip
for file in $SETUP "$ZIP" "$WINDOWS/wine/quorvin-probe.exe"; do
    [ -f "$file" ] || fail "no $file: run scripts/package-windows"
done

WORK=$(mktemp -d)
mkdir "$WORK/home" "$WORK/ours"
unzip -q "$ZIP" -d "$WORK/zip" || fail "cannot unpack $ZIP"
SHIPPED=$WORK/zip/quorvin-$version-win$WINE_BITS
# The files of a folder, in one order whatever the locale.
files() { (cd "$1" 2>/dev/null && LC_ALL=C ls -A); }
shipped=$(files "$SHIPPED")

# A prefix of this test's own, and a home of its own: Wine links the user's desktop folder
# to $HOME/Desktop, and winemenubuilder would put menu entries into the home's menus.
wine_environment "$WORK"
export HOME=$WORK/home WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
make_wine_prefix "$WORK/wineboot.log" || fail "wineboot could not make a Wine prefix (see $WORK/wineboot.log)"
timeout 30 wineserver -k 2>/dev/null

# Wine's server starts on the virtual display, so that windows can be made there.
start_virtual_display "$WORK" || fail "the virtual X server did not start (see $WORK/xvfb.log)"
export DISPLAY=$DISPLAY_NAME
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
openbox=$!

install() {
    timeout 120 "$WINE" "$SETUP" /S </dev/null >"$WORK/setup.log" 2>&1 ||
        fail "$(basename "$SETUP") /S ended with status $? ($1)"
    timeout 60 wineserver -w
}
# The uninstaller runs from a copy of itself: done once every process of the prefix ended.
uninstall() {
    timeout 120 "$WINE" "$INSTALLED/uninstall.exe" /S </dev/null >"$WORK/uninstall.log" 2>&1 ||
        fail "uninstall.exe /S ended with status $? ($1)"
    timeout 60 wineserver -w
}
# What setup.exe installs: the zip's files, each as shipped, and the uninstaller.
check_installed() {
    local listed
    listed=$(files "$INSTALLED" | grep -v -x -F -e Quorvin.ini -e uninstall.exe)
    [ "$listed" = "$shipped" ] ||
        fail "$1: the folder holds $(echo $listed), not the zip's $(echo $shipped)"
    [ -f "$INSTALLED/uninstall.exe" ] || fail "$1: no uninstall.exe"
    local file
    for file in $shipped; do
        [ "$file" = coaxtype.tbl ] || cmp -s "$SHIPPED/$file" "$INSTALLED/$file" ||
            fail "$1: $file is not the one shipped"
    done
}
# A value of the uninstaller's registration, as reg prints it: TYPE<TAB>DATA.
registered() {
    timeout 30 "$WINE" reg query "$KEY" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 \{4\}\(REG_[A-Z_]*\) \{4\}\(.*\)/\1\t\2/p"
}
is_registered() { timeout 30 "$WINE" reg query "$KEY" </dev/null >/dev/null 2>&1; }

probe() { timeout 40 "$WINE" "$WINDOWS/wine/quorvin-probe.exe" "$@" </dev/null 2>>"$WORK/probe.err"; }
screenshot() { timeout 20 import -window root "$WORK/$1.png" 2>/dev/null; }
# Until Wine's window shows every line that our build's window showed after step N.
shows() {
    local deadline=$((SECONDS + 15))
    until probe dump | tr -d '\r' >"$WORK/wine.$1" && ! grep -qvxF -f "$WORK/wine.$1" "$WORK/expect.$1"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            screenshot "step$1"
            diff <(sort "$WORK/expect.$1") \
                <(grep -F -f <(cut -f1 "$WORK/expect.$1" | sed 's/$/\t/') "$WORK/wine.$1" | sort) |
                grep '^[<>]' | sed 's/^</-/; s/^>/+/' >&2
            fail "$2: the installed Quorvin's window differs (- our build, + Wine)"
        fi
    done
}
click() {
    local point
    point=$(probe point "$1" | tr -d '\r') || fail "no control $1"
    # shellcheck disable=SC2086
    xdotool mousemove $point click 1
}

# trapcalc.exe in the folder Quorvin runs from is of this version.
trapcalc_is_this_version() {
    trapcalc=$(cd "$INSTALLED" && timeout 60 "$WINE" ./trapcalc.exe --version </dev/null 2>/dev/null |
        head -1 | tr -d '\r')
    [ "$trapcalc" = "trapcalc (Quorvin) $version" ] ||
        fail "trapcalc.exe --version says '$trapcalc', quorvin --version $version"
}

# quorvin_shows_our_window COMMAND...: our build driven with the steps below, a dump after
# each; then Quorvin started in INSTALLED by COMMAND, driven the same way, must show the same
# window after each step and write the same Quorvin.ini on Exit.
quorvin_shows_our_window() {
    # Our build, in a folder holding the shipped table, with the same steps; a dump after each.
    cp "$SHIPPED/coaxtype.tbl" "$WORK/ours/"
    printf '%s\n' dump "click IDC_CABLECHOICE" dump "key Escape" dump "key l" dump "click IDC_EXIT" \
        >"$WORK/ours/script"
    (cd "$WORK/ours" && timeout 60 "$RUNNER" script >dumps 2>err) ||
        fail "quorvin-script failed: $(cat "$WORK/ours/err")"
    awk -v dir="$WORK" '/^dump$/ { n++; next }
        /^(IDC_|cables\t|focus\t|selection\t)/ { print > (dir "/expect." n) }' "$WORK/ours/dumps"
    grep -qx $'IDC_TURNS\t10.77' "$WORK/expect.1" && grep -qx $'IDC_CABLECHOICE\t-1\t' "$WORK/expect.1" ||
        fail "our build does not start with the default design: $(cat "$WORK/expect.1")"
    grep -qx $'IDC_CABLECHOICE\t3\tLMR-195 (Times Microwave)' "$WORK/expect.4" ||
        fail "our build did not take LMR-195: $(grep CABLECHOICE "$WORK/expect.4")"

    ("$@" </dev/null >"$WORK/quorvin.out" 2>&1) &
    app=$!
    probe wait 30 || fail "the installed Quorvin showed no window within 30 s"
    [ "$(probe codepage | tr -d '\r')" = 1251 ] || fail "Wine's ANSI code page is not 1251"
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvin' | head -1)
    [ -n "$window" ] || fail "the window named Quorvin is not on the X display"
    timeout 20 xdotool windowactivate --sync "$window" || fail "the window was not activated"
    shows 1 "at the start"
    screenshot installed
    click IDC_CABLECHOICE
    shows 2 "the list clicked open"
    xdotool key Escape
    shows 3 "the list closed"
    xdotool key l
    shows 4 "LMR-195 taken with its first letter"
    click IDC_EXIT
    timeout 30 tail --pid="$app" -f /dev/null || fail "the installed Quorvin did not end on Exit"
    wait "$app" || fail "the installed Quorvin ended with status $?"
    [ -f "$INSTALLED/Quorvin.ini" ] || fail "the installed Quorvin wrote no Quorvin.ini in its folder"
    cmp -s "$WORK/ours/Quorvin.ini" "$INSTALLED/Quorvin.ini" ||
        fail "the installed Quorvin's Quorvin.ini is not our build's: $(cat -A "$INSTALLED/Quorvin.ini")"
}

# ---- The zip's files, where only the 64-bit build runs ----------------------------------
# The installer is a 32-bit program: here the portable folder is used as a user who unpacked
# it uses it.
if [ "$WINE_BITS" = 64 ]; then
    INSTALLED=$WORK/portable
    cp -r "$SHIPPED" "$INSTALLED"
    trapcalc_is_this_version
    quorvin_shows_our_window sh -c 'cd "$1" && exec "$2" quorvin.exe' sh "$INSTALLED" "$WINE"
    echo "PASS: the 64-bit build (32-bit programs cannot run here, so the installer was not run):" \
        "Quorvin started from the unpacked $(basename "$ZIP") showed our build's window and wrote" \
        "its Quorvin.ini; trapcalc.exe there is of version $version"
    exit 0
fi

# The user's folders as Windows names them, and where they are here.
windows_path() { timeout 30 "$WINE" cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r' | tail -1; }
unix_path() { timeout 30 "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
local_app_data=$(windows_path LOCALAPPDATA)
app_data=$(windows_path APPDATA)
profile=$(windows_path USERPROFILE)
[[ $local_app_data == ?:\\* && $app_data == ?:\\* && $profile == ?:\\* ]] ||
    fail "the user's folders are not known: '$local_app_data', '$app_data', '$profile'"
FOLDER="$local_app_data\\Programs\\Quorvin"
INSTALLED=$(unix_path "$FOLDER")
START_MENU=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs")
DESKTOP=$(unix_path "$profile\\Desktop")
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvin'

# ---- The first installation ---------------------------------------------------------
install "first installation"
check_installed "after the first installation"
[ "$(cmp -s "$SHIPPED/coaxtype.tbl" "$INSTALLED/coaxtype.tbl" && echo same)" = same ] ||
    fail "the installed coaxtype.tbl is not the one shipped"
[ ! -e "$INSTALLED/Quorvin.ini" ] || fail "the installer made a Quorvin.ini"
shortcut="$START_MENU/Quorvin.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
python3 "$HERE/lnk.py" "$shortcut" >"$WORK/shortcut" || fail "cannot read the shortcut"
target=$(sed -n 's/^target\t//p' "$WORK/shortcut")
workdir=$(sed -n 's/^workdir\t//p' "$WORK/shortcut")
[ "${target,,}" = "${FOLDER,,}\\quorvin.exe" ] ||
    fail "the shortcut starts '$target', not '$FOLDER\\quorvin.exe'"
[ "${workdir,,}" = "${FOLDER,,}" ] || fail "the shortcut's working folder is '$workdir', not '$FOLDER'"
desktop=$(ls "$DESKTOP"/*.lnk 2>/dev/null)
[ -z "$desktop" ] || fail "a silent installation made a desktop shortcut: $desktop"

# The entry of "Apps & features".
size_kb=$(($(cat "$INSTALLED"/* | wc -c) / 1024))
while IFS='|' read -r name expected; do
    [ "$(registered "$name")" = "$expected" ] ||
        fail "the registration's $name is '$(registered "$name")', not '$expected'"
done <<EOF
DisplayName|REG_SZ	Quorvin $version
DisplayVersion|REG_SZ	$version
Publisher|REG_SZ	the Quorvin developers
DisplayIcon|REG_SZ	$FOLDER\\quorvin.exe,0
InstallLocation|REG_SZ	$FOLDER
UninstallString|REG_SZ	"$FOLDER\\uninstall.exe"
QuietUninstallString|REG_SZ	"$FOLDER\\uninstall.exe" /S
NoModify|REG_DWORD	0x1
NoRepair|REG_DWORD	0x1
EOF
estimated=$(registered EstimatedSize)
[[ $estimated == REG_DWORD$'\t'0x* ]] || fail "the registration's EstimatedSize is '$estimated'"
estimated=$((${estimated#*$'\t'}))
# In KB, each file rounded up.
[ "$estimated" -ge "$size_kb" ] && [ "$estimated" -le $((size_kb + 10)) ] ||
    fail "EstimatedSize is $estimated KB, the folder holds $size_kb KB"

trapcalc_is_this_version

# ---- Quorvin started through the Start-menu shortcut ------------------------------------
# From another folder: the shortcut gives the folder.
quorvin_shows_our_window sh -c 'cd "$1" && exec "$2" start /wait "$3"' sh "$WORK" "$WINE" \
    "$app_data\Microsoft\Windows\Start Menu\Programs\Quorvin.lnk"

# ---- A second installation over the first ---------------------------------------------
# The user added a cable; the program files are an older version's.
printf 'My own cable\t30.000\t0.200\n' >>"$INSTALLED/coaxtype.tbl"
cp "$INSTALLED/coaxtype.tbl" "$INSTALLED/Quorvin.ini" "$WORK/"
for file in quorvin.exe trapcalc.exe README.txt; do
    echo "an older version's $file" >"$INSTALLED/$file"
done
install "installation over the first"
check_installed "after the installation over the first"
cmp -s "$WORK/Quorvin.ini" "$INSTALLED/Quorvin.ini" || fail "the second installation changed Quorvin.ini"
cmp -s "$WORK/coaxtype.tbl" "$INSTALLED/coaxtype.tbl" ||
    fail "the second installation changed the user's coaxtype.tbl"
is_registered || fail "the second installation left no registration"

# ---- The uninstallation -----------------------------------------------------------------
uninstall "first uninstallation"
left=$(files "$INSTALLED")
[ "$(echo $left)" = "Quorvin.ini coaxtype.tbl" ] ||
    fail "after uninstalling, the folder holds '$(echo $left)', not the user's coaxtype.tbl Quorvin.ini"
cmp -s "$WORK/Quorvin.ini" "$INSTALLED/Quorvin.ini" || fail "uninstalling changed Quorvin.ini"
cmp -s "$WORK/coaxtype.tbl" "$INSTALLED/coaxtype.tbl" || fail "uninstalling changed the user's table"
[ ! -e "$shortcut" ] || fail "uninstalling left the Start-menu shortcut"
! is_registered || fail "uninstalling left the registration $KEY"

# Without the user's files (the table as shipped, no settings) nothing is left at all.
rm "$INSTALLED/Quorvin.ini" "$INSTALLED/coaxtype.tbl"
install "installation into the emptied folder"
check_installed "after installing into the emptied folder"
cmp -s "$SHIPPED/coaxtype.tbl" "$INSTALLED/coaxtype.tbl" || fail "the table installed is not the one shipped"
uninstall "uninstallation with no file of the user's"
[ ! -e "$INSTALLED" ] || fail "uninstalling left $(cd "$INSTALLED" && echo *) in the folder"
[ ! -e "$shortcut" ] || fail "the second uninstallation left the Start-menu shortcut"

echo "PASS: $(basename "$SETUP") /S installed $(echo $shipped) and its uninstaller into $FOLDER," \
    "with its Start-menu shortcut and registration; Quorvin started there showed our build's window" \
    "and wrote its Quorvin.ini; installing over it and uninstalling kept the user's Quorvin.ini and table"

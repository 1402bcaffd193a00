#!/usr/bin/env bash
# The Windows build (scripts/build-windows), 32-bit as released and 64-bit beside it:
# quorvin.exe is a GUI program and trapcalc.exe a console one, of the build's width, both
# needing no DLL but the system's, and quorvin.exe holds the dialog template and the icon
# that res/trap.rc describes.
# Usage: windows_build.sh WINDOWS_BUILD_DIR   (the 64-bit build: the same name with 64 after it)
set -uo pipefail
dir=${1:?usage: windows_build.sh WINDOWS_BUILD_DIR}
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# check_build DIR TOOL_PREFIX FILE_TYPE MACHINE: the programs of one build, and what file(1)
# calls them.
check_build() {
    local dir=$1 tools=$2 type=$3 machine=$4 program
    for program in quorvin.exe trapcalc.exe; do
        [ -f "$dir/$program" ] || {
            echo "FAIL: no $dir/$program (scripts/build-windows makes it)"
            exit 1
        }
    done
    file -b "$dir/quorvin.exe" | grep -q "^$type (GUI) $machine" || fail "quorvin.exe: $(file -b "$dir/quorvin.exe")"
    file -b "$dir/trapcalc.exe" | grep -q "^$type (console) $machine" ||
        fail "trapcalc.exe: $(file -b "$dir/trapcalc.exe")"
    # The C and C++ runtimes are linked in: only the system's DLLs are imported.
    for program in quorvin.exe trapcalc.exe; do
        others=$($tools-objdump -p "$dir/$program" | sed -n 's/^\tDLL Name: //p' |
            grep -v -i -x -E 'kernel32.dll|user32.dll|gdi32.dll|msvcrt.dll')
        [ -z "$others" ] || fail "$dir/$program needs DLLs that Windows does not have: $others"
    done
    check_resources "$dir" "$tools"
}

# check_resources DIR TOOL_PREFIX: the resources, as windres reads them back from quorvin.exe.
check_resources() {
    local rc dialog controls
    rc=$($2-windres -J coff -i "$1/quorvin.exe" -O rc) || fail "windres cannot read $1/quorvin.exe"
    dialog=$(awk '/^101 DIALOGEX/{f=1} f{print} f&&/^END/{exit}' <<<"$rc")
    grep -qx '101 DIALOGEX 0, 0, 236, 241' <<<"$dialog" || fail "no dialog 101 of 236 x 241 units"
    grep -qx 'STYLE 0xca0040' <<<"$dialog" || fail "the dialog's style is not 0xca0040"
    # windres writes a template's class name in capitals; class names match in any case.
    grep -qix 'CLASS "Trap"' <<<"$dialog" || fail "the dialog does not name the class Trap"
    grep -qx 'FONT 8, "MS Sans Serif", 0, 0, 0' <<<"$dialog" || fail "the dialog's font is not MS Sans Serif 8"
    controls=$(grep -c '^  CONTROL ' <<<"$dialog")
    [ "$controls" = 42 ] || fail "the dialog has $controls controls, not 42"
    # The Russian texts came through the UTF-8 source: "Выход" on the Exit button.
    grep -qF 'CONTROL L"\x0412\x044b\x0445\x043e\x0434", 1027, "BUTTON", 0x50000000, 185, 220, 38, 14' \
        <<<"$dialog" || fail "the Exit button is not the template's"
    # The icon group 102: one 32 x 32 image of 16 colours, 4 bits a pixel, 744 bytes.
    awk '/^102 14/{f=1} f{print} f&&/^END/{exit}' <<<"$rc" |
        grep -qF '"\040\040\020\000", 1, 4, 0x2e8L, 1' || fail "no icon group 102 with one 744-byte 32 x 32 image"
}

check_build "$dir" i686-w64-mingw32 "PE32 executable" "Intel 80386"
check_build "${dir%/}64" x86_64-w64-mingw32 "PE32+ executable" x86-64
[ $status = 0 ] && echo "PASS: quorvin.exe and trapcalc.exe as built for 32-bit and 64-bit Windows"
exit $status

#!/usr/bin/env bash
# The Windows release as scripts/package-windows leaves it, read as files:
#   - quorvin-VERSION-setup.exe and quorvin-VERSION-win32.zip, VERSION that of our quorvin
#     --version; the installer a PE32 GUI program with the NSIS signature, under 2 MB;
#   - the zip holds exactly the programs, the cable table and the three texts in one folder,
#     each as built or shipped;
#   - README.txt, SOURCES.txt and COPYING.txt have CR LF line ends; README.txt and
#     SOURCES.txt are UTF-8 with a byte-order mark, with no Markdown markup left;
#   - the version information of the programs and of the installer names that version,
#     Quorvin, a description, the copyright and the licence;
#   - quorvin-VERSION-win64.zip, beside the 64-bit build, holds the same files in its own
#     folder, the programs as built for 64-bit Windows and the rest as in the win32 zip.
# Usage: package_test.sh SOURCE_DIR WINDOWS_BUILD_DIR QUORVIN
set -uo pipefail
[ $# -eq 3 ] || {
    echo "usage: $0 SOURCE_DIR WINDOWS_BUILD_DIR QUORVIN" >&2
    exit 2
}
SOURCE=$(realpath "$1")
WINDOWS=$(realpath -m "$2")
QUORVIN=$3
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

version=$("$QUORVIN" --version | head -1 | sed -n 's/^[a-z]* (Quorvin) \([0-9][0-9.]*\)$/\1/p')
[ -n "$version" ] || {
    echo "FAIL: quorvin --version does not begin with 'quorvin (Quorvin) VERSION'"
    exit 1
}
SETUP=$WINDOWS/quorvin-$version-setup.exe
ZIP=$WINDOWS/quorvin-$version-win32.zip
for file in "$SETUP" "$ZIP"; do
    [ -f "$file" ] || {
        echo "FAIL: no $(basename "$file") for quorvin --version $version; in $WINDOWS:" \
            $(cd "$WINDOWS" && ls quorvin-*-setup.exe quorvin-*-win32.zip 2>/dev/null) \
            "(scripts/package-windows makes them)"
        exit 1
    }
done
for other in "$WINDOWS"/quorvin-*-setup.exe "$WINDOWS"/quorvin-*-win32.zip; do
    [ "$other" = "$SETUP" ] || [ "$other" = "$ZIP" ] ||
        fail "a release of another version lies beside this one: $(basename "$other")"
done

# ---- The installer ---------------------------------------------------------------------
size=$(stat -c %s "$SETUP")
[ "$size" -lt $((2 * 1024 * 1024)) ] || fail "the installer has $size bytes, 2 MB or more"
type=$(file -b "$SETUP")
[[ $type == "PE32 executable (GUI) Intel 80386"* ]] || fail "the installer is a '$type'"
# NSIS finds its data after the stub by this signature at a multiple of 512 bytes.
python3 - "$SETUP" <<'EOF' || fail "the installer has no NSIS signature at a 512-byte boundary"
import sys
data = open(sys.argv[1], "rb").read()
signature = b"\xef\xbe\xad\xdeNullsoftInst"
found = [at for at in range(0, len(data), 512) if data[at + 4 : at + 20] == signature]
sys.exit(0 if found else 1)
EOF

# ---- The zip -----------------------------------------------------------------------------
folder=quorvin-$version-win32
programs="quorvin.exe trapcalc.exe trapplan.exe"
expected=$(printf "$folder/%s\n" "" $programs coaxtype.tbl SOURCES.txt README.txt COPYING.txt |
    LC_ALL=C sort)
listed=$(unzip -Z1 "$ZIP" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the zip holds $(echo $listed), not $(echo $expected)"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unzip -q "$ZIP" -d "$WORK" || fail "unzip cannot unpack the zip"
for program in $programs; do
    cmp -s "$WINDOWS/$program" "$WORK/$folder/$program" || fail "$program in the zip is not the one built"
done
cmp -s "$SOURCE/data/coaxtype.tbl" "$WORK/$folder/coaxtype.tbl" ||
    fail "coaxtype.tbl in the zip is not data/coaxtype.tbl"

# ---- The texts -------------------------------------------------------------------------
for text in README.txt SOURCES.txt COPYING.txt; do
    file=$WORK/$folder/$text
    [ -s "$file" ] || {
        fail "$text is empty or missing"
        continue
    }
    # Every line ends with CR LF, and no CR stands elsewhere.
    lf=$(tr -cd '\n' <"$file" | wc -c)
    crlf=$(grep -c $'\r$' "$file")
    cr=$(tr -cd '\r' <"$file" | wc -c)
    [ "$lf" = "$crlf" ] && [ "$cr" = "$lf" ] && [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] ||
        fail "$text: of $lf lines, $crlf end with CR LF (and $cr CRs in all)"
done
tr -d '\r' <"$WORK/$folder/COPYING.txt" | cmp -s - "$SOURCE/COPYING" ||
    fail "COPYING.txt is not COPYING with CR LF line ends"
for text in README.txt SOURCES.txt; do
    file=$WORK/$folder/$text
    [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$text does not begin with a UTF-8 byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$text is not UTF-8"
    # Markdown's markup: code spans and fences, emphasis, headings, links and pictures,
    # table rows and rules, and placeholders.
    markup=$(tr -d '\r' <"$file" | sed 's/^\xef\xbb\xbf//' | grep -n -E \
        -e '`' -e '\*\*' -e '^ *#' -e '\]\(' -e '!\[' -e '^ *\|' -e '^ *\|? *-{3,} *\|' -e '<version>' |
        head -5)
    [ -z "$markup" ] || fail "$text holds Markdown markup: $markup"
done
readme=$(tr -d '\r' <"$WORK/$folder/README.txt")
# What a Windows user reads first and needs; the Russian labels came through; what is for
# developers (how to build, the other sections) stayed out.
for needed in "On Windows" "%LOCALAPPDATA%\\Programs\\Quorvin" "quorvin-$version-setup.exe /S" \
    "Using the window" "Выбор кабеля" "Исходные данные" "The command-line calculator" "Licence"; do
    grep -qF -- "$needed" <<<"$readme" || fail "README.txt does not hold '$needed'"
done
for left_out in "Building for Windows" "Fuzzing" "Layout" "Driving the window from a script"; do
    ! grep -qx -- "$left_out" <<<"$readme" || fail "README.txt holds the section '$left_out'"
done
[ "$(grep -n . <<<"$readme" | grep -m1 -v '^1:' | cut -d: -f2-)" = "=======" ] ||
    fail "README.txt does not begin with its title"
grep -qF "RG-58A/U (Belden 8259)" "$WORK/$folder/SOURCES.txt" &&
    grep -qF "<https://catalog.belden.com/techdata/EN/8259_techdata.pdf>" "$WORK/$folder/SOURCES.txt" ||
    fail "SOURCES.txt lost a cable or its datasheet's address"

# ---- The 64-bit zip ---------------------------------------------------------------------
WINDOWS64=${WINDOWS%/}64
ZIP64=$WINDOWS64/quorvin-$version-win64.zip
folder64=quorvin-$version-win64
if [ ! -f "$ZIP64" ]; then
    fail "no $ZIP64 (scripts/package-windows makes it)"
else
    listed=$(unzip -Z1 "$ZIP64" | LC_ALL=C sort)
    [ "$listed" = "${expected//$folder\//$folder64/}" ] ||
        fail "the win64 zip holds $(echo $listed), not the win32 zip's files in $folder64/"
    unzip -q "$ZIP64" -d "$WORK" || fail "unzip cannot unpack the win64 zip"
    for program in $programs; do
        cmp -s "$WINDOWS64/$program" "$WORK/$folder64/$program" ||
            fail "$program in the win64 zip is not the one built in $WINDOWS64"
        [[ $(file -b "$WORK/$folder64/$program") == "PE32+ executable"*x86-64* ]] ||
            fail "$program in the win64 zip is a '$(file -b "$WORK/$folder64/$program")'"
    done
    for text in coaxtype.tbl README.txt SOURCES.txt COPYING.txt; do
        cmp -s "$WORK/$folder/$text" "$WORK/$folder64/$text" ||
            fail "$text in the win64 zip is not the win32 zip's"
    done
fi

# ---- The version information -------------------------------------------------------------
IFS=. read -r major minor patch <<<"$version"
for program in $programs "$(basename "$SETUP")"; do
    rc=$(i686-w64-mingw32-windres -J coff -i "$WINDOWS/$program" -O rc 2>&1) ||
        fail "windres cannot read $program: $rc"
    info=$(awk '/^[0-9]+ VERSIONINFO/{f=1} f{print} f&&/^END/{exit}' <<<"$rc")
    [ -n "$info" ] || {
        fail "$program has no VERSIONINFO"
        continue
    }
    for line in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
        "VALUE \"ProductName\", \"Quorvin\"" "VALUE \"ProductVersion\", \"$version\"" \
        "VALUE \"FileVersion\", \"$version\"" "VALUE \"CompanyName\", \"the Quorvin developers\"" \
        "VALUE \"LegalCopyright\", \"Copyright (C) 2026 the Quorvin developers. License: GPL-3.0-or-later\"" \
        "VALUE \"Comments\", \"Free software under the GNU General Public License, version 3 or later; there is no warranty.\"" \
        "VALUE \"OriginalFilename\", \"$program\"" "VALUE \"Translation\", 0x409, 1200"; do
        grep -qxF -- "$line" <<<"$(sed 's/^ *//' <<<"$info")" || fail "$program: no '$line' in its VERSIONINFO"
    done
    grep -qE '^ *VALUE "FileDescription", "[^"]+' <<<"$info" || fail "$program: no FileDescription"
done

[ $status = 0 ] && echo "PASS: $(basename "$SETUP") ($size bytes), $(basename "$ZIP") and $(basename "$ZIP64")" \
    "($(echo $programs) coaxtype.tbl and the texts) of version $version"
exit $status

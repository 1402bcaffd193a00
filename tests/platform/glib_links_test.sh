#!/usr/bin/env bash
# GLib, ATK and the accessibility bridge are linked into the desktop program only: every
# other program of the build (the tests, the tools, the command-line programs, the fuzz
# targets when built) runs without them, and the desktop program does link them. The
# accessibility layer's own test and fuzz target (access_test, fuzz-access) are the two
# programs that call its objects, and link ATK for it.
#   glib_links_test.sh BUILD_DIR DESKTOP_PROGRAM
set -uo pipefail
BUILD=$1
DESKTOP=$(realpath "$2")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
needs() { readelf -d "$1" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
pattern='^lib(glib-2\.0|gobject-2\.0|atk-1\.0|atk-bridge-2\.0|atspi|dbus-1)\.so'

needs "$DESKTOP" | grep -qE '^libatk-bridge-2\.0\.so' || fail "$DESKTOP does not link the bridge"
checked=0
while IFS= read -r -d '' file; do
    [ "$(realpath "$file")" = "$DESKTOP" ] && continue
    case "$(basename "$file")" in access_test | fuzz-access) continue ;; esac
    head -c 4 "$file" | grep -q $'\x7fELF' || continue
    found=$(needs "$file" | grep -E "$pattern" | tr '\n' ' ')
    [ -z "$found" ] || fail "$file links $found"
    checked=$((checked + 1))
done < <(find "$BUILD" -type f -perm -u+x -not -path '*/CMakeFiles/*' -print0)
[ "$checked" -gt 10 ] || fail "only $checked programs found in $BUILD"
echo "$checked programs besides the desktop program link no GLib"

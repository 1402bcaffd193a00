#!/usr/bin/env bash
# The layer check itself: it passes a tree that depends one way and fails one that does
# not, naming the file.
set -euo pipefail
check="$(dirname "$0")/layers.py"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform/"{win,gdi,user,display/sdl,display/headless}
touch "$tree/platform/winapi.h" "$tree/platform/win/types.h"
echo '#include "platform/winapi.h"' >"$tree/platform/gdi/gdi.h"
echo '#include "platform/gdi/gdi.h"' >"$tree/platform/user/user.h"
python3 "$check" "$tree" >/dev/null

expect_failure() { # what, then the message expected
    local out
    if out=$(python3 "$check" "$tree" 2>&1); then
        echo "not caught: $1" >&2
        exit 1
    fi
    grep -qF "$2" <<<"$out" || { echo "wrong message for $1: $out" >&2; exit 1; }
}
echo '#include "platform/user/user.h"' >>"$tree/platform/gdi/gdi.h"
expect_failure "an include upwards" "platform/gdi/gdi.h (gdi) includes platform/user/user.h"
expect_failure "a circle" "include one another in a circle"
sed -i '$d' "$tree/platform/gdi/gdi.h"
echo '#include "platform/display/headless/h.h"' >"$tree/platform/display/sdl/s.h"
expect_failure "a sibling display" "platform/display/sdl/s.h (display/sdl) includes"
rm "$tree/platform/display/sdl/s.h"
touch "$tree/platform/stray.cpp"
expect_failure "a file at the top" "platform/stray.cpp: only winapi.h belongs at the top"
echo "the layer check catches what it should"

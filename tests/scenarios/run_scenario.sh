#!/usr/bin/env bash
# Runs one scenario: a folder with `script` (what the user does) and `expected` (what the
# runner prints), and optionally `args` (runner options such as --dpi 120), the files the
# program finds at start (`coaxtype.tbl`, `Quorvin.ini`, their names in any case) and
# `expected.ini`, the settings file it must leave behind under the name it was read from.
# Without `expected.ini` the settings file must be as it was. With `script.again` and
# `expected.again`, the program is started a second time in the same folder after the first
# has ended, and the settings file is checked after the second.
# Usage: run_scenario.sh QUORVIN_SCRIPT SCENARIO_DIR
set -euo pipefail
runner="$1"
scenario="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The data files may come with their names in any case, as from Windows.
table=coaxtype.tbl
ini=Quorvin.ini
for file in "$scenario"/*; do
    name="$(basename "$file")"
    case "${name,,}" in
    coaxtype.tbl) table="$name" && cp "$file" "$work/" ;;
    quorvin.ini) ini="$name" && cp "$file" "$work/" ;;
    esac
done
args=()
[ -f "$scenario/args" ] && read -r -a args < "$scenario/args"

# run SCRIPT EXPECTED: one start of the program, driven by SCRIPT, printing EXPECTED.
run() {
    local status=0
    (cd "$work" && timeout 60 "$runner" "${args[@]}" "$1" > "$work/out" 2> "$work/err") ||
        status=$?
    if [ "$status" -ne 0 ]; then
        echo "quorvin-script exited with status $status"
        cat "$work/err"
        exit 1
    fi
    if [ -s "$work/err" ]; then
        echo "quorvin-script wrote to standard error:"
        cat "$work/err"
        exit 1
    fi
    diff -u "$2" "$work/out"
}
run "$scenario/script" "$scenario/expected"
# The next start, in the same folder: `script.again` and `expected.again`.
if [ -f "$scenario/script.again" ]; then
    run "$scenario/script.again" "$scenario/expected.again"
fi

if [ -f "$scenario/expected.ini" ]; then
    cmp "$scenario/expected.ini" "$work/$ini"
elif [ -f "$scenario/$ini" ]; then
    cmp "$scenario/$ini" "$work/$ini"
elif [ -e "$work/$ini" ]; then
    echo "a settings file was written, none was expected:"
    cat -A "$work/$ini"
    exit 1
fi
leftover=$(cd "$work" && ls -A | grep -v -x -F -e out -e err -e "$table" -e "$ini" || true)
if [ -n "$leftover" ]; then
    echo "files left behind: $leftover"
    exit 1
fi

#!/usr/bin/env bash
# Each program's manual page describes it as it is: every option its --help names is in
# the page, and the program prints the version the page carries, the same for every
# program, with the licence that the page states too.
#
# Usage: manpages_test.sh PAGE_DIR PROGRAM...
#   PAGE_DIR holds NAME.1 for each PROGRAM, as the build configures it for installing.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ $# -ge 2 ] || fail "usage: manpages_test.sh PAGE_DIR PROGRAM..."
page_dir=$1
shift
if ! command -v man >/dev/null; then
    echo "SKIPPED: man is not installed, so the pages cannot be read as a user reads them"
    exit 77
fi

first_version=
for program in "$@"; do
    name=$(basename "$program")
    page=$page_dir/$name.1
    [ -f "$page" ] || fail "$name has no manual page $page"
    # Wide lines, so that no option is broken across two; hyphens as plain '-'.
    text=$(MANWIDTH=1000 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null |
        sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g')
    [ -n "$text" ] || fail "man -l $page printed nothing"

    options=$("$program" --help | grep -oE -- '--[a-zA-Z][a-zA-Z0-9-]*' | sort -u)
    for needed in --help --version; do
        grep -qx -- "$needed" <<<"$options" || fail "$name --help does not name $needed"
    done
    missing=()
    for option in $options; do
        grep -qE -- "(^|[^a-zA-Z0-9-])$option([^a-zA-Z0-9-]|\$)" <<<"$text" || missing+=("$option")
    done
    [ ${#missing[@]} -eq 0 ] || fail "$page does not describe ${missing[*]} (from $name --help)"

    # The version: "NAME (Quorvin) VERSION", then the licence.
    version_text=$("$program" --version)
    first=$(head -n 1 <<<"$version_text")
    [[ "$first" =~ ^$name\ \(Quorvin\)\ ([0-9]+\.[0-9]+\.[0-9]+)$ ]] ||
        fail "$name --version begins '$first'"
    version=${BASH_REMATCH[1]}
    [ -z "$first_version" ] || [ "$version" = "$first_version" ] ||
        fail "$name is version $version, $1 is version $first_version"
    first_version=${first_version:-$version}
    grep -q "GNU GPL version 3 or later" <<<"$version_text" ||
        fail "$name --version does not state the licence"
    grep -q "Quorvin $version" <<<"$text" || fail "$page does not carry the version $version"
    tr '\n' ' ' <<<"$text" | tr -s ' ' |
        grep -q "GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version" ||
        fail "$page does not state the licence"
    echo "$name: ${options//$'\n'/ } in $name.1; version $version"
done

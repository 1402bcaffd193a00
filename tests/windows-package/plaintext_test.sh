#!/usr/bin/env bash
# windows/plaintext.py, which makes the Windows release's README.txt and SOURCES.txt from
# Markdown: a small document with each kind of markup against the text it must give (CR LF
# line ends, a byte-order mark, sections chosen and ordered, code, lists, tables as columns
# and as records), the crlf mode, and the faults it must refuse without writing anything.
# Usage: plaintext_test.sh SOURCE_DIR
set -uo pipefail
TOOL=$(realpath "${1:?usage: plaintext_test.sh SOURCE_DIR}")/windows/plaintext.py
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}
cd "$WORK" || exit 1

cat >in.md <<'EOF'
# Title

Intro with `code`, **bold** and a [link](#anchor) to
[a site](https://example.org/page), ![a picture](docs/p.png) gone.

## Skipped

Not wanted.

## Wanted

1. Run `setup-<version>.exe` from a line that is long enough to be wrapped again at ninety
   characters.
2. Second.

- **Item.** A list item with code:

  ```sh
  $ echo a | cat    # a pipe
  ```

- Next | item with a bar.

| name | value |
|---|---|
| `a|b` | one |
| long | a text long enough to be wrapped in its column, for it runs past the ninetieth character |

### Developers only

Hidden.

### Kept part

| Cable | pF/ft | Datasheet | Note |
|---|---|---|---|
| RG-1 | 1.5 | [Sheet one, a long title of a sheet that goes on](https://example.org/a-very-long-address/of/a/datasheet.pdf) | |

## Also

Last.
EOF
# The text expected, before its line ends become CR LF.
cat >expected <<'EOF'
Title
=====

Intro with code, bold and a link to a site <https://example.org/page>, gone.

Also
====

Last.

Wanted
======

1. Run setup-9.8.7.exe from a line that is long enough to be wrapped again at ninety
   characters.
2. Second.

- Item. A list item with code:

      $ echo a | cat    # a pipe

- Next | item with a bar.

name  value
----  ------------------------------------------------------------------------------------
a|b   one
long  a text long enough to be wrapped in its column, for it runs past the ninetieth
      character

Kept part
---------

RG-1
    pF/ft: 1.5
    Datasheet: Sheet one, a long title of a sheet that goes on
        <https://example.org/a-very-long-address/of/a/datasheet.pdf>
EOF
python3 "$TOOL" markdown in.md out.txt --section Also --section Wanted --leave-out "Developers only" \
    --version 9.8.7 || fail "plaintext.py markdown failed"
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' expected; } >expected.txt
cmp -s expected.txt out.txt || {
    fail "the plain text differs (- expected, + made):"
    diff <(cat -A expected.txt) <(cat -A out.txt) | grep '^[<>]' | sed 's/^</-/; s/^>/+/'
}
# Without --section, the whole document.
python3 "$TOOL" markdown in.md all.txt || fail "plaintext.py markdown without sections failed"
for heading in Skipped "Developers only"; do
    tr -d '\r' <all.txt | grep -x "$heading" >/dev/null || fail "the whole document lost '$heading'"
done

# crlf: the bytes as they are, lines ended with CR LF, a CR LF already there kept once.
printf 'one\ntwo\r\nthree' >plain
python3 "$TOOL" crlf plain plain.txt || fail "plaintext.py crlf failed"
[ "$(od -An -c plain.txt | tr -d ' \n')" = 'one\r\ntwo\r\nthree\r\n' ] ||
    fail "crlf made $(od -An -c plain.txt | tr -d '\n')"

# Faults: the status, the message, and no output.
printf '\xff\xfe#\n' >notutf8.md
while IFS='|' read -r expected message arguments; do
    rm -f made.txt
    # shellcheck disable=SC2086
    errors=$(python3 "$TOOL" $arguments 2>&1 >/dev/null)
    got=$?
    [ "$got" = "$expected" ] || fail "plaintext.py $arguments exited with $got, not $expected"
    [[ $errors == *"$message"* ]] || fail "plaintext.py $arguments said '$errors', not '$message'"
    [ ! -e made.txt ] || fail "plaintext.py $arguments wrote made.txt"
done <<'EOF'
1|no section 'Nope'|markdown in.md made.txt --section Wanted --section Nope
1|no part 'Missing' in the sections named|markdown in.md made.txt --section Wanted --leave-out Missing
1|cannot read nothere.md|markdown nothere.md made.txt
1|cannot read notutf8.md|markdown notutf8.md made.txt
2|usage|markdown in.md made.txt --sections Wanted
2|usage|markdown in.md
EOF
[ $status = 0 ] && echo "PASS: plaintext.py: markup, sections, tables, crlf and faults"
exit $status

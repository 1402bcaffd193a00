#!/usr/bin/env python3
"""Plain-text documents for the Windows release, with Windows line ends (CR LF).

  plaintext.py markdown IN.md OUT.txt [--section HEADING]... [--leave-out HEADING]...
                                      [--version VERSION]
      IN.md as plain text in UTF-8 with a byte-order mark (so that every Notepad reads its
      Cyrillic and symbols right): headings underlined, code blocks indented, tables as
      aligned columns (or one record a row where the columns would not fit), links as their
      text (a web address follows the text in angle brackets), no backticks or asterisks.
      With --section, only the text before the first "##" heading and the named "##"
      sections, in the order named; --leave-out drops a "###" part of them. A named heading
      that is not there is an error, so that a renamed section is never left out unnoticed.
      --version puts the version in place of "<version>".
  plaintext.py crlf IN OUT
      IN as it is, with CR LF line ends.
"""

import re
import sys
import textwrap

WIDTH = 90
USAGE = (
    "usage: plaintext.py markdown IN.md OUT.txt [--section HEADING]... [--leave-out HEADING]...\n"
    "                                           [--version VERSION]\n"
    "       plaintext.py crlf IN OUT\n"
)


def fail(message):
    sys.stderr.write("plaintext.py: %s\n" % message)
    sys.exit(1)


def inline(text):
    """The text of a line without Markdown's inline markup."""
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)

    def link(match):
        label, target = match.group(1), match.group(2)
        if re.match(r"https?://", target):
            return "%s <%s>" % (label, target)
        return label

    text = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", link, text)
    # Code spans lose their backticks, and only the text outside them loses its asterisks.
    parts = re.split(r"(`[^`]*`)", text)
    for k, part in enumerate(parts):
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            parts[k] = part[1:-1]
        else:
            parts[k] = part.replace("**", "")
    return "".join(parts)


def cells(line):
    """The cells of a table row; a bar inside a code span belongs to its cell."""
    row = line.strip()
    if row.startswith("|"):
        row = row[1:]
    if row.endswith("|"):
        row = row[:-1]
    result, current, in_code = [], "", False
    for c in row:
        if c == "`":
            in_code = not in_code
        if c == "|" and not in_code:
            result.append(current)
            current = ""
        else:
            current += c
    result.append(current)
    return [inline(cell.strip()) for cell in result]


def wrap(text, first, rest, width=WIDTH):
    lines = textwrap.wrap(
        text,
        width=width,
        initial_indent=first,
        subsequent_indent=rest,
        break_long_words=False,
        break_on_hyphens=False,
    )
    return lines or [first.rstrip()]


def table(rows, indent):
    """A table as aligned columns, the last one wrapped; as records when too wide."""
    header = cells(rows[0])
    body = [cells(r) for r in rows[1:] if not re.fullmatch(r"\s*\|?[\s:|-]+\|?\s*", r)]
    count = len(header)
    body = [(r + [""] * count)[:count] for r in body]
    widths = [max(len(r[k]) for r in [header] + body) for k in range(count)]
    lead = len(indent) + sum(widths[:-1]) + 2 * (count - 1)
    out = []
    if lead <= WIDTH - 30:
        last = max(20, WIDTH - lead)

        def row(values):
            start = indent + "  ".join(v.ljust(w) for v, w in zip(values[:-1], widths[:-1]))
            start += "  " if count > 1 else ""
            if len(values[-1]) <= last:
                return [(start + values[-1]).rstrip()]
            return wrap(values[-1], start, " " * len(start), len(start) + last)

        if any(header):
            out += row(header)
            rule = widths[:-1] + [min(widths[-1], last)]
            out.append((indent + "  ".join("-" * w for w in rule)).rstrip())
        for values in body:
            out += row(values)
        return out
    # One record a row: the first cell, then each other cell under its column's name.
    for values in body:
        out += wrap(values[0], indent, indent + "  ")
        for name, value in zip(header[1:], values[1:]):
            if value:
                label = "%s: " % name if name else ""
                out += wrap(label + value, indent + "    ", indent + "        ")
        out.append("")
    return out[:-1]


def convert(lines):
    out = []
    k = 0

    def blank():
        if out and out[-1] != "":
            out.append("")

    while k < len(lines):
        line = lines[k]
        stripped = line.strip()
        if not stripped:
            blank()
            k += 1
            continue
        if stripped.startswith("```"):
            indent = line[: len(line) - len(line.lstrip())]
            blank()
            k += 1
            while k < len(lines) and not lines[k].strip().startswith("```"):
                code = lines[k]
                code = code[len(indent) :] if code.startswith(indent) else code.lstrip()
                out.append((indent + "    " + code).rstrip())
                k += 1
            k += 1
            blank()
            continue
        heading = re.match(r"(#+)\s+(.*)", stripped)
        if heading:
            level, text = len(heading.group(1)), inline(heading.group(2)).strip()
            blank()
            out.append(text)
            out.append({1: "=", 2: "="}.get(level, "-") * len(text))
            out.append("")
            k += 1
            continue
        if stripped.startswith("|"):
            indent = line[: len(line) - len(line.lstrip())]
            rows = []
            while k < len(lines) and lines[k].strip().startswith("|"):
                rows.append(lines[k])
                k += 1
            blank()
            out += table(rows, indent)
            blank()
            continue
        # A paragraph or a list item: its lines up to a blank line, a new item or a block.
        marker = re.match(r"(\s*)([-*]|\d+\.)\s+", line)
        indent = line[: len(line) - len(line.lstrip())]
        first = marker.group(0) if marker else indent
        rest = " " * len(first)
        words = [line[len(first) :] if marker else stripped]
        k += 1
        while k < len(lines):
            following = lines[k].strip()
            if (
                not following
                or following.startswith(("```", "|", "#"))
                or re.match(r"\s*([-*]|\d+\.)\s+", lines[k])
            ):
                break
            words.append(following)
            k += 1
        text = inline(" ".join(words)).strip()
        if text:
            out += wrap(re.sub(r"\s+", " ", text), first, rest)
    while out and out[-1] == "":
        out.pop()
    return out


def select(lines, sections, leave_out):
    """The text before the first "##" heading and the named sections, in the order named."""
    parts, name = {None: []}, None
    for line in lines:
        heading = re.match(r"##\s+(.*)", line)
        if heading and not line.startswith("###"):
            name = heading.group(1).strip()
            parts[name] = []
        parts[name].append(line)
    missing = [s for s in sections if s not in parts]
    if missing:
        fail("no section '%s'" % "', '".join(missing))
    chosen = list(parts[None])
    left_out = set()
    for section in sections:
        skipping = False
        for line in parts[section]:
            sub = re.match(r"###\s+(.*)", line)
            if sub:
                skipping = sub.group(1).strip() in leave_out
                if skipping:
                    left_out.add(sub.group(1).strip())
            if not skipping:
                chosen.append(line)
        chosen.append("")
    if set(leave_out) - left_out:
        fail("no part '%s' in the sections named" % "', '".join(sorted(set(leave_out) - left_out)))
    return chosen


def main(argv):
    if len(argv) < 4 or argv[1] not in ("markdown", "crlf"):
        sys.stderr.write(USAGE)
        return 2
    mode, source, target = argv[1], argv[2], argv[3]
    sections, leave_out, version, options = [], [], None, argv[4:]
    while options:
        if len(options) < 2 or options[0] not in ("--section", "--leave-out", "--version"):
            sys.stderr.write(USAGE)
            return 2
        if options[0] == "--version":
            version = options[1]
        else:
            (sections if options[0] == "--section" else leave_out).append(options[1])
        options = options[2:]
    try:
        with open(source, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as error:
        fail("cannot read %s: %s" % (source, error))
    lines = text.lstrip("\ufeff").splitlines()
    if mode == "markdown":
        if sections:
            lines = select(lines, sections, leave_out)
        if version:
            lines = [line.replace("<version>", version) for line in lines]
        lines = convert(lines)
        head = "\ufeff"
    else:
        head = ""
    try:
        with open(target, "w", encoding="utf-8", newline="") as f:
            f.write(head + "".join(line + "\r\n" for line in lines))
    except OSError as error:
        fail("cannot write %s: %s" % (target, error))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

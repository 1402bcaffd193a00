#!/usr/bin/env python3
"""Reads a Windows shortcut (.lnk, the Shell Link binary format) and prints what it starts:

    target<TAB>C:\\path\\program.exe    (from the LinkInfo's local base path and suffix)
    workdir<TAB>C:\\path                (the working folder, from the string data)
    arguments<TAB>...
    relative<TAB>...                    (the relative path, when there is one)

Exits 1, naming the fault, for a file that is not a shortcut or is cut short.
Usage: lnk.py FILE.lnk
"""

import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


class Fault(Exception):
    pass


def number(data, offset, size):
    if offset + size > len(data):
        raise Fault("cut short at byte %d" % offset)
    return struct.unpack_from({2: "<H", 4: "<I"}[size], data, offset)[0]


def text_at(data, offset, wide):
    """A NUL-terminated text: UTF-16LE when wide, else the ANSI code page (ASCII here)."""
    if wide:
        end = offset
        while end + 1 < len(data) and data[end : end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    end = data.find(b"\0", offset)
    if end < 0:
        raise Fault("a text of the LinkInfo is not ended")
    return data[offset:end].decode("latin-1")


def read(data):
    if len(data) < HEADER_SIZE or number(data, 0, 4) != HEADER_SIZE or data[4:20] != LINK_CLSID:
        raise Fault("not a shell link (no header of 0x4C bytes with the link's class)")
    flags = number(data, 0x14, 4)
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + number(data, at, 2)
    found = {}
    if flags & HAS_LINK_INFO:
        size, header = number(data, at, 4), number(data, at + 4, 4)
        info = data[at : at + size]
        if len(info) < size or header > size:
            raise Fault("the LinkInfo is cut short")
        if number(info, 8, 4) & 1:  # VolumeIDAndLocalBasePath
            if header >= 0x24:
                base = text_at(info, number(info, 0x1C, 4), True)
                suffix = text_at(info, number(info, 0x20, 4), True)
            else:
                base = text_at(info, number(info, 0x10, 4), False)
                suffix = text_at(info, number(info, 0x18, 4), False)
            found["target"] = base + suffix
        at += size
    wide = bool(flags & IS_UNICODE)
    for flag, name in (
        (HAS_NAME, "name"),
        (HAS_RELATIVE_PATH, "relative"),
        (HAS_WORKING_DIR, "workdir"),
        (HAS_ARGUMENTS, "arguments"),
        (HAS_ICON_LOCATION, "icon"),
    ):
        if flags & flag:
            count = number(data, at, 2)
            size = count * (2 if wide else 1)
            if at + 2 + size > len(data):
                raise Fault("the %s is cut short" % name)
            raw = data[at + 2 : at + 2 + size]
            # Some writers count the terminating NUL as well.
            found[name] = raw.decode("utf-16-le" if wide else "latin-1").rstrip("\0")
            at += 2 + size
    return found


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[1], "rb") as f:
            found = read(f.read())
    except (OSError, Fault) as fault:
        sys.stderr.write("lnk.py: %s: %s\n" % (argv[1], fault))
        return 1
    for key in ("target", "workdir", "arguments", "relative"):
        if key in found:
            print("%s\t%s" % (key, found[key]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The Win32 layer's folders depend one way: kernel <- gdi <- draw <- user <- controls <-
display/*, access. Fails when a file includes a header of a folder above its own (or of a sibling
display), when the folders' include graph has a cycle, and, given the folders' static
libraries, when one of them calls a function that only a library above it defines.

usage: layers.py SOURCE_DIR [FOLDER=ARCHIVE ...]
"""
import os
import re
import subprocess
import sys

# Lower number: lower layer. win/ and winapi.h are the API every folder sees.
LEVELS = {"win": 0, "kernel": 1, "gdi": 2, "draw": 3, "user": 4, "controls": 5,
          "display/headless": 6, "display/sdl": 6, "access": 6}
INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([^"]+)"', re.M)


def folder_of(path):
    """The layer folder of a path below platform/, or '' for platform/ itself."""
    for name in sorted(LEVELS, key=len, reverse=True):
        if path == name or path.startswith(name + "/"):
            return name
    return "" if "/" not in path else None


def include_problems(platform):
    problems, edges = [], {}
    for root, _, files in os.walk(platform):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.relpath(os.path.join(root, name), platform)
            here = folder_of(path)
            if here == "":
                if path != "winapi.h":
                    problems.append(f"platform/{path}: only winapi.h belongs at the top")
                continue
            if here is None:
                problems.append(f"platform/{path}: not in a layer folder")
                continue
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                there = "win" if target == "winapi.h" else folder_of(target)
                if there is None or there == "":
                    problems.append(f"platform/{path}: includes platform/{target}, "
                                    "which is in no layer folder")
                    continue
                if there != here:
                    edges.setdefault(here, set()).add(there)
                    if LEVELS[there] >= LEVELS[here]:
                        problems.append(f"platform/{path} ({here}) includes "
                                        f"platform/{target} ({there}), a folder not below it")
    return problems, edges


def find_cycle(edges):
    state, stack = {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def symbols(archive, defined):
    args = ["nm", "-C", "--defined-only" if defined else "-u", archive]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2) if defined else line.split(None, 1)
        if defined and len(parts) == 3 and parts[1] in "TDBRVW":
            names.add(parts[2])
        elif not defined and len(parts) == 2:
            names.add(parts[1])
    return names


def link_problems(archives):
    defined = {folder: symbols(path, True) for folder, path in archives.items()}
    problems = []
    for folder, path in archives.items():
        for name in sorted(symbols(path, False) - defined[folder]):
            for other, names in defined.items():
                if other != folder and name in names and LEVELS[other] >= LEVELS[folder]:
                    problems.append(f"{folder} calls {name}, defined in {other}, "
                                    "a folder not below it")
    return problems


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    platform = os.path.join(sys.argv[1], "platform")
    problems, edges = include_problems(platform)
    cycle = find_cycle(edges)
    if cycle:
        problems.append("the folders include one another in a circle: " + " -> ".join(cycle))
    archives = dict(arg.split("=", 1) for arg in sys.argv[2:])
    for folder in archives:
        if folder not in LEVELS:
            problems.append(f"{folder}: no such layer folder")
            return report(problems)
    problems += link_problems(archives)
    return report(problems)


def report(problems):
    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print("the layer's folders depend one way")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

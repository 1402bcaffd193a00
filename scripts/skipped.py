#!/usr/bin/env python3
"""The skipped tests of a CTest run and why each was skipped, for scripts/test's summary.

    skipped.py CTEST_OUTPUT LAST_TEST_LOG

CTEST_OUTPUT is what ctest printed (its list of tests that did not run names the skipped
ones); LAST_TEST_LOG is CTest's Testing/Temporary/LastTest.log, which holds each test's
output. A skipped test gives its reason either as a line "SKIPPED: REASON" (the shell and
Python tests) or as GoogleTest's "FILE:LINE: Skipped" followed by the message given to
GTEST_SKIP(). Prints nothing when no test was skipped, else one line:

    N skipped (REASON: TEST, TEST; REASON: TEST)

the tests grouped by reason, in the order CTest ran them.
"""
import re
import sys


def skipped_names(ctest_output):
    names = []
    for line in ctest_output.splitlines():
        match = re.match(r"\s*\d+ - (.+) \(Skipped\)$", line)
        if match:
            names.append(match.group(1))
    return names


def reasons_by_test(log):
    """Each test's reason, from its section of LastTest.log."""
    reasons = {}
    name = None
    lines = log.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        header = re.match(r"\d+/\d+ Testing: (.+)$", line)
        if header:
            name = header.group(1)
        elif name is not None and name not in reasons:
            if line.startswith("SKIPPED: "):
                reasons[name] = line[len("SKIPPED: "):].strip()
            elif re.search(r":\d+: Skipped$", line):
                message = []
                i += 1
                while i < len(lines) and not lines[i].startswith("[  SKIPPED ]"):
                    if lines[i].strip():
                        message.append(lines[i].strip())
                    i += 1
                reasons[name] = " ".join(message)
                continue
        i += 1
    return reasons


def summary(ctest_output, log):
    names = skipped_names(ctest_output)
    if not names:
        return ""
    reasons = reasons_by_test(log)
    groups = {}
    for name in names:
        groups.setdefault(reasons.get(name) or "no reason given", []).append(name)
    parts = ["%s: %s" % (reason, ", ".join(tests)) for reason, tests in groups.items()]
    return "%d skipped (%s)" % (len(names), "; ".join(parts))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: skipped.py CTEST_OUTPUT LAST_TEST_LOG")
    texts = []
    for path in sys.argv[1:]:
        try:
            with open(path, encoding="utf-8", errors="replace") as file:
                texts.append(file.read())
        except OSError:
            texts.append("")
    line = summary(*texts)
    if line:
        print(line)


if __name__ == "__main__":
    main()

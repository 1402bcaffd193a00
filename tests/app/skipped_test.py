#!/usr/bin/env python3
"""scripts/skipped.py: the summary names every skipped test with its reason, read from the
output that CTest kept, whether a GoogleTest test or a script skipped."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# No bytecode left beside the script in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import skipped  # noqa: E402

# What ctest printed: two tests ran, four were skipped.
CTEST_OUTPUT = """\
 1/6 Test #1: ReadNumber.IgnoresTheLocale ......***Skipped   0.01 sec
99% tests passed, 0 tests failed out of 6

The following tests did not run:
\t  1 - ReadNumber.IgnoresTheLocale (Skipped)
\t  3 - wine.steps (Skipped)
\t  4 - wine_install (Skipped)
\t  6 - Settings.SavesOnDevice (Skipped)
"""


def section(index, name, output):
    return (
        "%d/6 Testing: %s\n%d/6 Test: %s\nCommand: \"x\"\nOutput:\n"
        "----------------------------------------------------------\n%s<end of output>\n"
        "Test time =   0.01 sec\n----------------------------------------------------------\n"
        % (index, name, index, name, output))


LOG = "".join([
    section(1, "ReadNumber.IgnoresTheLocale",
            "[ RUN      ] ReadNumber.IgnoresTheLocale\n"
            "/src/tests/calc/numtext_test.cpp:151: Skipped\n"
            "no locale with a decimal comma\ninstalled\n\n"
            "[  SKIPPED ] ReadNumber.IgnoresTheLocale (0 ms)\n"),
    # A test that passed and printed a line that looks like a skip.
    section(2, "wine_probe_skip", "SKIPPED: a stand-in said so\nPASS: the probe\n"),
    section(3, "wine.steps", "SKIPPED: Windows programs cannot run under Wine here: no Wine\n"),
    section(4, "wine_install", "SKIPPED: Windows programs cannot run under Wine here: no Wine\n"),
    section(5, "ReadNumber.Plain", "[       OK ] ReadNumber.Plain (0 ms)\n"),
    # A skip without a message.
    section(6, "Settings.SavesOnDevice",
            "/src/tests/datafiles/settings_test.cpp:9: Skipped\n\n"
            "[  SKIPPED ] Settings.SavesOnDevice (0 ms)\n"),
])


class Summary(unittest.TestCase):
    def test_every_skipped_test_is_named_under_its_reason(self):
        self.assertEqual(
            skipped.summary(CTEST_OUTPUT, LOG),
            "4 skipped (no locale with a decimal comma installed: ReadNumber.IgnoresTheLocale; "
            "Windows programs cannot run under Wine here: no Wine: wine.steps, wine_install; "
            "no reason given: Settings.SavesOnDevice)")

    def test_nothing_skipped_says_nothing(self):
        self.assertEqual(skipped.summary("100% tests passed, 0 tests failed out of 6\n", LOG), "")

    def test_a_missing_log_leaves_the_reasons_unknown(self):
        self.assertEqual(
            skipped.summary("\t  3 - wine.steps (Skipped)\n", ""),
            "1 skipped (no reason given: wine.steps)")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)

// trapcalc from the outside: lines in, texts out.
#include "tests/support/project_version.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs trapcalc on input; with merged, standard error goes where standard output goes.
// from and to, when given, replace the redirections of standard input and output (such
// as "</tmp" or ">/dev/full").
Outcome RunTrapcalc(const std::string& args, const std::string& input, bool merged = false,
                    std::string from = "", std::string to = "") {
    // The three optional settings go into a RunSetup as they are, so an empty from or to string
    // leaves that stream's default redirection in place; RunProgram is handed the program path
    // TRAPCALC_PATH and the argument string unchanged.
    RunSetup setup;
    setup.input = input;
    setup.merged = merged;
    setup.from = from;
    setup.to = to;
    return RunProgram(TRAPCALC_PATH, args, setup);
}

// The expected row for 7.055 MHz, form 1.625, coax 0.195, capacitance 29.667 in imperial units:
// nine tab-separated columns in the order of the header checked in HeaderAndCsvNameTheColumns,
// ending in a newline so that tests can build the expected output by adding rows together.
const char kDefaults[] = "10.77\t2.10\t62.57\t1.15\t3.290\t154.69\t145.83\t55.71\t135.92\n";
// The same design in metric: 4.1275 is 1.625 times 2.54, 0.4953 is 0.195 times 2.54, and
// 97.332677164965 is 29.667 divided by 0.3048. Turns, ratio, inductance, capacitance and reactance
// match kDefaults, while the length columns are multiplied by 2.54 (2.10 to 5.33, 62.57 to 158.93)
// and the per-length columns are divided by it (55.71 to 21.93, 135.92 to 53.51).
const char kMetric[] = "10.77\t5.33\t158.93\t1.15\t3.290\t154.69\t145.83\t21.93\t53.51\n";

TEST(Trapcalc, SolvesOneDesignALine) {
    // The blank second line gives no row, a mix of spaces and tabs separates fields, and the
    // trailing carriage return is not part of the units field, so two rows come out for the two
    // designs.
    Outcome run = RunTrapcalc("", "7.055 1.625 0.195 29.667 0\n"
                                  "\n"
                                  "  7.055\t4.1275  0.4953\t97.332677164965 1\r\n");
    // The standard error text is streamed with the status so that a failure shows the program's
    // own message.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kDefaults) + kMetric);
}

TEST(Trapcalc, CarriesTextsOverDesignsWithoutASolutionAsTheWindowDoes) {
    // With --carry a frequency of 0 is not refused: the first line prints an empty row of eight
    // tabs. The third line, with capacitance 0 in metric units, has no solution and repeats the
    // second line's row, its imperial lengths included.
    Outcome run = RunTrapcalc("--carry", "0 1.625 0.195 29.667 0\n"
                                         "7.055 1.625 0.195 29.667 0\n"
                                         "7.055 1.625 0.195 0 1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("\t\t\t\t\t\t\t\t\n") + kDefaults + kDefaults);

    // A form diameter of 0 under --carry gives a last column of nan rather than an error or a
    // dash.
    Outcome nan = RunTrapcalc("--carry", "7.055 0 0.195 29.667 0\n");
    EXPECT_NE(nan.out.find("nan\n"), std::string::npos) << nan.out;
}

// A line never shows another line's results: what has no finite value is "-".
TEST(Trapcalc, EachLineStandsAlone) {
    // A row in which no column has a finite value: nine dashes.
    const std::string none = "-\t-\t-\t-\t-\t-\t-\t-\t-\n";
    Outcome run = RunTrapcalc("", "7.055 1.625 0.195 29.667 0\n"
                                  "1e-300 1.625 0.195 29.667 0\n"
                                  "7.055 1.625 0.195 1e999 1\n"
                                  "1e999 1.625 0.195 29.667 0\n"
                                  "7.055 5e-324 0.195 29.667 0\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The last row is the 5e-324 design, in which only the turn influence has no finite value.
    EXPECT_EQ(run.out, kDefaults + none + none + none +
                           "261.95\t51.08\t161.47\t261.95\t1.275\t399.20\t56.51\t21.74\t-\n");
    // The extreme lines are not input errors and draw no warning, so standard error stays empty.
    EXPECT_EQ(run.err, "");
}

// Both lines must read as 7.055, 1.625, 0.195, 29.667: d or D serves as an exponent marker like e
// or E (7055d-3 is 7.055), and a leading dot or plus sign is accepted.
TEST(Trapcalc, ReadsNumbersAsTheWindowDoes) {
    Outcome run = RunTrapcalc("", "7055d-3 1.625 .195 +29.667 0\n"
                                  "7.055D0 16.25e-1 0.195E0 29.667 0\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kDefaults) + kDefaults);
}

TEST(Trapcalc, SkipsBlankAndCommentLines) {
    Outcome run = RunTrapcalc("", "# frequency form coax capacitance units\n"
                                  "\n \t\r\n"
                                  "  # 40 m\n"
                                  "7.055 1.625 0.195 29.667 0 # not a comment here\n"
                                  "7.055 1.625 0.195 29.667 0\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 5: expected 5 fields, found 10"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    Outcome fine = RunTrapcalc("", "# designs\n\n  # 40 m\n7.055 1.625 0.195 29.667 0\n");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.out, kDefaults);

    // A byte-order mark before the first line, as some editors write one, is no part of it.
    for (const char* input :
         {"\xEF\xBB\xBF# designs\n7.055 1.625 0.195 29.667 0\n", "\xEF\xBB\xBF"
                                                                 "7.055 1.625 0.195 29.667 0\n"}) {
        // A byte-order mark is dropped only before the first line, whether that line is a comment
        // or a design. Within a line it is an error, as the cases of the next test show.
        Outcome marked = RunTrapcalc("", input);
        EXPECT_EQ(marked.status, 0) << marked.err;
        EXPECT_EQ(marked.out, kDefaults);
    }
}

TEST(Trapcalc, StopsAtAMalformedLineNamingItsField) {
    // Fields are checked from left to right and the first bad one is reported, so '-7.055 ... abc'
    // names the frequency and '-29.667 5' names the capacitance before the units. inf, nan and
    // 0x10, which C's strtod would accept, are refused. 1e-400 underflows to zero and is reported
    // as not greater than 0, not as not a number.
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"14.1 abc 0.405 30.785 0", "line 3: the form diameter is not a number: 'abc'"},
        {"2x 1.625 0.195 29.667 0", "line 3: the frequency is not a number: '2x'"},
        {"7.055 1.625 .195x 29.667 0", "line 3: the coax diameter is not a number: '.195x'"},
        {"7.055 1.625 0.195 inf 0", "line 3: the capacitance is not a number: 'inf'"},
        {"nan 1.625 0.195 29.667 0", "the frequency is not a number: 'nan'"},
        {"0x10 1.625 0.195 29.667 0", "the frequency is not a number: '0x10'"},
        {"7,1 1.625 0.195 29.667 0", "the frequency is not a number: '7,1'"},
        {"7.055 1e 0.195 29.667 0", "the form diameter is not a number: '1e'"},
        {"7.055 1.625 0.195 . 0", "the capacitance is not a number: '.'"},
        {"7.055 1.625 0.195 29.667 2", "line 3: the units must be 0 (imperial) or 1 (metric)"},
        {"7.055 1.625 0.195 29.667 metric", "the units must be 0 (imperial) or 1 (metric)"},
        {"7.055 1.625 0.195 29.667 00", "the units must be 0 (imperial) or 1 (metric)"},
        {"7.055 1.625 0.195 29.667", "line 3: expected 5 fields, found 4"},
        {"7.055 1.625 0.195 29.667 0 9", "line 3: expected 5 fields, found 6"},
        {std::string("7.055 1.625 0.195 29.667 0\0", 27), "line 3: a zero byte"},
        // Without --carry a frequency, diameter or capacitance must be greater than 0.
        {"7.055 -1.625 0.195 29.667 0",
         "line 3: the form diameter must be greater than 0: '-1.625'"},
        {"0 1.625 0.195 29.667 0", "line 3: the frequency must be greater than 0: '0'"},
        {"7.055 1.625 -0 29.667 1", "line 3: the coax diameter must be greater than 0: '-0'"},
        {"7.055 1.625 0.195 1e-400 0", "the capacitance must be greater than 0: '1e-400'"},
        {"-7.055 1.625 0.195 abc 0", "the frequency must be greater than 0: '-7.055'"},
        {"7.055 1.625 0.195 -29.667 5", "the capacitance must be greater than 0: '-29.667'"},
        // Bytes that would not print are shown, a byte-order mark within a line too.
        {"7.055\x01 1.625 0.195 29.667 0", "the frequency is not a number: '7.055\\x01'"},
        {"7.055 1.625 0.195 29.667 \xEF\xBB\xBF"
         "1",
         "the units must be 0 (imperial) or 1 (metric), not '\\xEF\\xBB\\xBF1'"},
        {"7.055 \xC3\xA9"
         "1.6 0.195 29.667 0",
         "the form diameter is not a number: '\xC3\xA9"
         "1.6'"},
    };
    for (const auto& c : cases) {
        std::string input = std::string("7.055 1.625 0.195 29.667 0\n\n") + c.line + "\n" +
                            "7.055 1.625 0.195 29.667 0\n";
        Outcome run = RunTrapcalc("", input);
        EXPECT_EQ(run.status, 2) << c.line;
        // rfind at position 0 is a starts-with test: every message begins with the program name.
        EXPECT_EQ(run.err.rfind("trapcalc: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The first newline must be the last character, so the message is a single line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err; // one line
        EXPECT_EQ(run.out, kDefaults) << c.line; // the lines before it, nothing after
    }
}

TEST(Trapcalc, HeaderAndCsvNameTheColumns) {
    // The header names the nine columns of kDefaults in order, tab-separated, with lengths given
    // as inch or cm because one stream of lines may mix units.
    const char header[] = "turns\tcoil length (inch or cm)\tcable length (inch or cm)\t"
                          "length/diameter\tinductance (uH)\tcapacitance (pF)\treactance (Ohm)\t"
                          "length influence (kHz per inch or cm)\t"
                          "turn influence (kHz per inch or cm)\n";
    Outcome tabs = RunTrapcalc("--header", "7.055 1.625 0.195 29.667 0\n");
    EXPECT_EQ(tabs.out, header + std::string(kDefaults));

    // With --csv the separator is a comma. The frequency 0 that --carry lets through gives a row
    // of eight commas after the header.
    Outcome csv = RunTrapcalc("--csv --carry", "0 1.625 0.195 29.667 0\n");
    EXPECT_EQ(csv.out.substr(0, 31), "turns,coil length (inch or cm),");
    EXPECT_EQ(csv.out.substr(csv.out.find('\n') + 1), ",,,,,,,,\n");

    // A design given as four arguments with --metric and --csv prints a header naming only cm and
    // the metric row, with nothing read from standard input.
    Outcome one = RunTrapcalc("--csv 7.055 4.1275 0.4953 97.332677164965 --metric", "");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("coil length (cm),"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find(",turn influence (kHz per cm)\n10.77,5.33,"), std::string::npos);
}

TEST(Trapcalc, LabelsOneDesignGivenAsArguments) {
    // Four numbers as arguments without --csv or --header give labelled text in imperial units,
    // with the unit written after each value.
    Outcome imperial = RunTrapcalc("7.055 1.625 0.195 29.667", "");
    EXPECT_EQ(imperial.status, 0);
    EXPECT_NE(imperial.out.find("2.10 inches"), std::string::npos) << imperial.out;
    EXPECT_NE(imperial.out.find("135.92 kHz/inch"), std::string::npos) << imperial.out;
    EXPECT_NE(imperial.out.find("3.290 uH"), std::string::npos) << imperial.out;

    Outcome metric = RunTrapcalc("7.055 4.1275 0.4953 97.332677164965 --metric", "");
    EXPECT_EQ(metric.status, 0);
    EXPECT_NE(metric.out.find("5.33 cm"), std::string::npos) << metric.out;
    EXPECT_NE(metric.out.find("53.51 kHz/cm"), std::string::npos) << metric.out;
}

// A mistake in the options or in the number of arguments is one line and a pointer to the
// help, not the help itself.
TEST(Trapcalc, RefusesAWrongCommandLineInOneLine) {
    // Each of these mistakes ends in a second line pointing to --help, and status 2.
    const struct {
        const char* args;
        const char* message;
    } usage[] = {
        {"7.055 1.625 0.195", "expected four numbers, got 3"},
        {"7.055 1.625 0.195 29.667 5", "too many arguments"},
        {"7.055 1.625 0.195 29.667 --imperial", "unknown option '--imperial'"},
        {"--Help", "unknown option '--Help'"},
        {"7.055 1.625 0.195 29.667 --carry", "--carry is for designs read from standard input"},
        {"--metric", "--metric is for one design; each line of designs gives its own units"},
    };
    for (const auto& c : usage) {
        // Standard input holds a valid design, so empty output shows that the program stopped
        // before reading it.
        Outcome run = RunTrapcalc(c.args, "7.055 1.625 0.195 29.667 0\n");
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.err, std::string("trapcalc: ") + c.message + "\nTry 'trapcalc --help'.\n");
        EXPECT_EQ(run.out, "") << c.args;
    }

    // A number that is no number, or not greater than 0, is named as in a line of designs.
    const struct {
        const char* args;
        // Refused numbers in arguments use the wording of a refused line, with no line number and
        // no help pointer. The quoted ' 1.625' keeps its leading space and is refused for it, and
        // -0.0 and the underflowing 1e-999 count as not greater than 0.
        const char* message;
    } numbers[] = {
        {"7.055 1.625 x 29.667", "the coax diameter is not a number: 'x'"},
        {"7.055 1.625 0.195x 29.667", "the coax diameter is not a number: '0.195x'"},
        {"7.055 \" 1.625\" 0.195 29.667", "the form diameter is not a number: ' 1.625'"},
        {"7.055 -1.625 0.195 29.667", "the form diameter must be greater than 0: '-1.625'"},
        {"0 1.625 0.195 29.667", "the frequency must be greater than 0: '0'"},
        {"--csv 7.055 1.625 0.195 -0.0 --metric", "the capacitance must be greater than 0: '-0.0'"},
        {"7.055 1.625 1e-999 29.667", "the coax diameter must be greater than 0: '1e-999'"},
    };
    for (const auto& c : numbers) {
        Outcome run = RunTrapcalc(c.args, "");
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.err, std::string("trapcalc: ") + c.message + "\n");
        EXPECT_EQ(run.out, "") << c.args;
    }

    // A design that parses but has no resonating winding exits with status 1, not the 2 used for
    // bad input.
    Outcome none = RunTrapcalc("1e999 1.625 0.195 29.667", "");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "trapcalc: no winding resonates with this design\n");
    // The 5e-324 design succeeds, and its labelled output shows the missing turn influence as a
    // dash.
    Outcome degenerate = RunTrapcalc("7.055 5e-324 0.195 29.667", "");
    EXPECT_EQ(degenerate.status, 0) << degenerate.err;
    EXPECT_NE(degenerate.out.find("Turn influence:    - kHz/inch"), std::string::npos)
        << degenerate.out;
}

TEST(Trapcalc, HelpAndVersion) {
    Outcome help = RunTrapcalc("--help", "");
    EXPECT_EQ(help.status, 0);
    // The help text starts with the usage line and names each option.
    EXPECT_EQ(help.out.rfind("Usage: trapcalc", 0), 0u);
    for (const char* option : {"--carry", "--header", "--csv", "--version", "--metric"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    Outcome version = RunTrapcalc("--version", "");
    EXPECT_EQ(version.status, 0);
    // The first line of --version must be the program's name and the version that ProjectVersion
    // gives for this test's source path.
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')),
              "trapcalc (Quorvin) " + ProjectVersion(__FILE__));
    EXPECT_NE(version.out.find("GNU GPL version 3 or later"), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("There is NO WARRANTY"), std::string::npos) << version.out;
}

const char kShort[] = "1.66\t0.32\t22.92\t0.08\t0.550\t56.67\t98.54\t602.04\t1782.51\n";

// Outside the range of the coil formula the numbers are printed as ever, and one warning a
// line names the line and what is wrong; fewer than one turn comes first.
TEST(Trapcalc, WarnsOnceALineOutsideTheCoilFormula) {
    // The comment on each line gives the length/diameter or turn count as printed for it.
    const std::string input = "7.055 1.625 0.195 29.667 0\n"  // 1: length/diameter 1.15
                              "28.5 4 0.195 29.667 0\n"       // 2: 0.08
                              "28.5 10.16 0.4953 97.333 1\n"  // 3: the same in cm
                              "23.80 2.5 0.195 29.667 0\n"    // 4: 0.20
                              "23.85 2.5 0.195 29.667 0\n"    // 5: 0.19
                              "58.5 4 0.195 29.667 0\n"       // 6: 1.00 turns, 0.05
                              "59 4 0.195 29.667 0\n"         // 7: 0.99 turns
                              "1e999 1.625 0.195 29.667 0\n"; // 8: no solution
    const std::string warnings =
        "trapcalc: line 2: warning: length/diameter 0.08, under 0.2: the coil formula gives too "
        "little inductance, the trap will resonate low\n"
        "trapcalc: line 3: warning: length/diameter 0.08, under 0.2: the coil formula gives too "
        "little inductance, the trap will resonate low\n"
        "trapcalc: line 5: warning: length/diameter 0.19, under 0.2: the coil formula gives too "
        "little inductance, the trap will resonate low\n"
        "trapcalc: line 6: warning: length/diameter 0.05, under 0.2: the coil formula gives too "
        "little inductance, the trap will resonate low\n"
        "trapcalc: line 7: warning: 0.99 turns, less than one: the coil formula does not hold\n";
    Outcome alone = RunTrapcalc("", input);
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(alone.err, warnings);
    // sizeof kDefaults is its length plus one, so the search starts inside the second row, and the
    // comparison covers exactly the first two rows.
    EXPECT_EQ(alone.out.substr(0, alone.out.find('\n', sizeof kDefaults) + 1),
              kDefaults + std::string(kShort));
    EXPECT_EQ(std::count(alone.out.begin(), alone.out.end(), '\n'), 8);

    // The window's own texts with --carry, and the same warnings: line 8 has none of its own.
    Outcome carry = RunTrapcalc("--carry", input);
    EXPECT_EQ(carry.status, 0);
    EXPECT_EQ(carry.err, warnings);
    EXPECT_EQ(carry.out.substr(0, carry.out.rfind('\n', carry.out.size() - 2) + 1),
              alone.out.substr(0, alone.out.rfind('\n', alone.out.size() - 2) + 1));

    Outcome one = RunTrapcalc("28.5 4 0.195 29.667", "");
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("Length/diameter:   0.08\n"), std::string::npos) << one.out;
    EXPECT_EQ(one.err, "trapcalc: warning: length/diameter 0.08, under 0.2: the coil formula "
                       "gives too little inductance, the trap will resonate low\n");
}

// A message comes after the rows of the lines before it, however the output is buffered.
TEST(Trapcalc, MessagesFollowTheRowsBeforeThem) {
    Outcome run = RunTrapcalc("",
                              "7.055 1.625 0.195 29.667 0\n"
                              "28.5 4 0.195 29.667 0\n"
                              "7.055 1.625 0.195 29.667 0\n"
                              "7.055 1.625 0.195 -29.667 0\n",
                              true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, kDefaults + std::string(kShort) +
                           "trapcalc: line 2: warning: length/diameter 0.08, under 0.2: the coil "
                           "formula gives too little inductance, the trap will resonate low\n" +
                           kDefaults +
                           "trapcalc: line 4: the capacitance must be greater than 0: '-29.667'\n");

    Outcome one = RunTrapcalc("--header 28.5 4 0.195 29.667", "", true);
    // The warning must begin exactly where the kShort row ends.
    EXPECT_EQ(one.out.find("trapcalc: warning"), one.out.find(kShort) + sizeof kShort - 1)
        << one.out;
}

// Output that cannot be written is an error, said in one line: exit status 1, however
// little or much was to be written, and nothing else on standard error after it.
TEST(Trapcalc, FailsWithOneLineWhenTheOutputCannotBeWritten) {
    // 40,000 lines of output, far more than fits in an output buffer, against the single line of
    // the next case: the failure must read the same either way.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "7.055 1.625 0.195 29.667 0\n28.5 4 0.195 29.667 0\n";
    const struct {
        const char* args;
        std::string input;
        // >/dev/full makes every write fail with no space left, and >&- closes standard output so
        // that writes fail with a bad file descriptor; the message names what was being written.
        const char* to;
        const char* message;
    } cases[] = {
        {"", many, ">/dev/full", "cannot write the results: No space left on device"},
        {"", "7.055 1.625 0.195 29.667 0\n", ">/dev/full",
         "cannot write the results: No space left on device"},
        {"--csv", "", ">/dev/full", "cannot write the results: No space left on device"},
        {"", many, ">&-", "cannot write the results: Bad file descriptor"},
        {"7.055 1.625 0.195 29.667", "", ">/dev/full",
         "cannot write the results: No space left on device"},
        // The warning of a design whose results did not arrive is not given.
        {"28.5 4 0.195 29.667", "", ">&-", "cannot write the results: Bad file descriptor"},
        {"--help", "", ">/dev/full", "cannot write the help text: No space left on device"},
        {"--version", "", ">&-", "cannot write the version: Bad file descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.to);
        // The to string takes the place of the default redirection of standard output.
        Outcome run = RunTrapcalc(c.args, c.input, false, "", c.to);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("trapcalc: ") + c.message + "\n");
    }

    // Where nothing was to be written, a closed output is no error.
    Outcome nothing = RunTrapcalc("", "# no designs\n", false, "", ">&-");
    // An input of only a comment writes nothing, so a closed standard output is never written to
    // and causes no error.
    EXPECT_EQ(nothing.status, 0) << nothing.err;
    EXPECT_EQ(nothing.err, "");
}

// A disk that fills up part of the way through a long run: what was written is the start
// of the results, the run stops there and says so.
// A small file system of its own, mounted for a test and gone with it.
struct SmallDisk {
    // mkdtemp replaces the six X characters in place, which is why the template is a writable
    // array rather than a literal.
    char dir[32] = "/tmp/trapcalc_fullXXXXXX";
    bool mounted = false;
    // A tmpfs of 64 KiB is mounted on the new directory. The mount's error output is discarded,
    // and any failure leaves mounted false so that the test can skip.
    SmallDisk() {
        if (!mkdtemp(dir))
            return;
        std::string mount =
            std::string("mount -t tmpfs -o size=64k quorvin-test ") + dir + " 2>/dev/null";
        mounted = system(mount.c_str()) == 0;
    }
    // The file system is unmounted only if it was mounted, and the directory is removed either
    // way.
    ~SmallDisk() {
        std::string unmount = std::string("umount ") + dir;
        if (mounted) {
            EXPECT_EQ(system(unmount.c_str()), 0);
        }
        rmdir(dir);
    }
};

TEST(Trapcalc, StopsAndSaysSoWhenTheDiskFillsUp) {
    SmallDisk disk;
    // Mounting usually needs root, so without it the test is skipped rather than failed.
    if (!disk.mounted)
        GTEST_SKIP() << "cannot mount a small file system here (it takes root)";
    std::string input, expected;
    // kDefaults is 55 bytes, so 200,000 rows would be 11,000,000 bytes, far more than the 64 KiB
    // disk holds.
    for (int i = 0; i < 200000; ++i) {
        input += "7.055 1.625 0.195 29.667 0\n";
        expected += kDefaults;
    }
    // Standard output goes to a file on the small disk.
    Outcome run = RunTrapcalc("", input, false, "", std::string(">") + disk.dir + "/out");
    std::ifstream file(std::string(disk.dir) + "/out");
    std::string written(std::istreambuf_iterator<char>(file), {});
    file.close();

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "trapcalc: cannot write the results: No space left on device\n");
    // Some output must have been written, but not all of it, and what was written must be an
    // unbroken start of the expected rows.
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), expected.size());
    EXPECT_EQ(written, expected.substr(0, written.size()));
}

TEST(Trapcalc, FailsWithOneLineWhenTheInputCannotBeRead) {
    // Reading a directory fails with 'Is a directory' and a closed standard input with a bad file
    // descriptor; both give status 1 and a single line.
    const struct {
        const char* args;
        const char* from;
        const char* message;
    } cases[] = {
        {"", "</tmp", "cannot read standard input: Is a directory"},
        {"--header", "<&-", "cannot read standard input: Bad file descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.from);
        Outcome run = RunTrapcalc(c.args, "", false, c.from);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("trapcalc: ") + c.message + "\n");
    }
    // The header comes first all the same.
    Outcome header = RunTrapcalc("--csv", "", false, "</tmp");
    // With --csv the header is written before standard input is read, so it appears even when the
    // read fails.
    EXPECT_EQ(header.out.rfind("turns,coil length", 0), 0u) << header.out;
}

} // namespace

// trapcalc: the trap calculator on the command line.
//
//   trapcalc FREQUENCY FORMDIAM COAXDIAM CAPUNIT [--metric]   one design, labelled results
//   trapcalc < designs                                        many designs, one a line
#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/showtext.h"
#include "calc/trap.h"
#include "cli/messages.h"
#include "cli/numberfield.h"
#include "cli/version.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace {

const char kVersion[] = QUORVIN_VERSION_TEXT("trapcalc");

const char kUsage[] =
    "Usage: trapcalc [--header | --csv] FREQUENCY FORMDIAM COAXDIAM CAPUNIT [--metric]\n"
    "       trapcalc [--carry] [--header | --csv] < DESIGNS\n"
    "       trapcalc --help | --version\n"
    "\n"
    "Calculates a coaxial-cable trap: a coil of coax wound close on a form, resonating\n"
    "at FREQUENCY (MHz) with the capacitance of its own cable.\n"
    "\n"
    "With four numbers it solves one design and prints the nine results with their\n"
    "units. FORMDIAM and COAXDIAM are the coil form's and the cable's outer diameters in\n"
    "inches (cm with --metric); CAPUNIT is the cable's capacitance in pF per foot (pF per\n"
    "metre with --metric). With --header or --csv the results are one row of a table.\n"
    "\n"
    "Without numbers it reads designs from standard input, one a line: frequency, form\n"
    "diameter, coax diameter, capacitance and 0 (inches, pF per foot) or 1 (cm, pF per\n"
    "metre), separated by blanks or tabs. Blank lines and lines beginning with # are\n"
    "skipped. For each design it prints the nine results separated by tabs: turns, coil\n"
    "length, cable length, length/diameter, inductance (uH), capacitance (pF), reactance\n"
    "(Ohm), length influence and turn influence (kHz per inch or per cm). Each line\n"
    "stands alone: a result without a finite value prints as -, and so does every result\n"
    "of a design that no winding solves.\n"
    "\n"
    "Numbers are written with a decimal point and an optional exponent (e, E, d or D);\n"
    "every field must be a number and nothing else, and the frequency, the diameters and\n"
    "the capacitance greater than 0 (without --carry).\n"
    "\n"
    "A design outside the range of the coil formula (Wheeler's) is calculated all the\n"
    "same, with a warning on standard error: fewer than one turn, or a winding shorter\n"
    "than 0.2 of its diameter, where the formula gives too little inductance (4% at 0.2,\n"
    "10% at 0.1) and the trap resonates low.\n"
    "\n"
    "Options:\n"
    "  --carry    show what the window would show after each line: a design without a\n"
    "             solution repeats the previous results (empty before the first one),\n"
    "             and values that are not finite print as inf or nan; as in the\n"
    "             window, a value of 0 or less is calculated, not refused\n"
    "  --header   begin with a line naming the nine columns and their units\n"
    "  --csv      separate the columns with commas, and begin with the header\n"
    "  --metric   the one design is in cm and pF per metre\n"
    "  --version  print the version and the licence and exit\n"
    "  --help     print this text and exit\n"
    "\n"
    "Exit status: 0 when every design was read; 1 when the one design has no solution,\n"
    "or when standard input cannot be read or the results cannot be written (a full\n"
    "disk); 2 for a wrong option, a malformed or non-positive argument or line, which is\n"
    "named on standard error after the lines before it have been printed.\n";

struct Options {
    bool carry;
    bool header;
    bool csv;
    bool metric;
};

const char* const kFieldNames[4] = {"frequency", "form diameter", "coax diameter", "capacitance"};

// Rows not yet written to standard output. They are written when there is no room for
// another row, at the end, and before any message, which so follows the rows of the lines
// before it.
char g_pending[1 << 20];
size_t g_pendingLength;

// What standard output carries, for the message when it cannot be written.
const char* g_outputWhat = "the results";
// Set once standard output could not be written (a full disk, a closed descriptor): the
// run stops, and nothing more is printed but the one line that says so.
bool g_outputFailed;

void OutputFailed(int error) {
    if (g_outputFailed)
        return;
    g_outputFailed = true;
    fprintf(stderr, "trapcalc: cannot write %s: %s\n", g_outputWhat,
            strerror(error != 0 ? error : EIO));
}

// Writes the pending rows and whatever else is buffered; false once standard output has
// failed.
bool WritePending() {
    size_t length = g_pendingLength;
    g_pendingLength = 0;
    if (g_outputFailed)
        return false;
    errno = 0;
    if (fwrite(g_pending, 1, length, stdout) != length || fflush(stdout) != 0 || ferror(stdout)) {
        OutputFailed(errno);
        return false;
    }
    return true;
}

// Writes what is left and closes standard output, so that an error of the last write is
// seen too; false, with the message, when not everything printed has arrived.
bool CloseOutput() {
    if (!WritePending())
        return false;
    errno = 0;
    // Everything has been written: a descriptor that was closed from the start had nothing
    // to carry.
    if (fclose(stdout) != 0 && errno != EBADF) {
        OutputFailed(errno);
        return false;
    }
    return true;
}

// "trapcalc: " and the message on standard error, after what has been printed so far.
// Once standard output has failed, that is the only message.
__attribute__((format(printf, 1, 2))) void Complain(const char* format, ...) {
    if (!WritePending())
        return;
    va_list args;
    va_start(args, format);
    ComplainOf("trapcalc", format, args);
    va_end(args);
}

// A mistake in the options or the number of arguments: the message and where to look.
__attribute__((format(printf, 1, 2))) int UsageError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int status = UsageErrorOf("trapcalc", format, args);
    va_end(args);
    return status;
}

void SetDesign(const double values[4], bool metric) {
    g_design.frequency = values[0];
    g_design.formdiam = values[1];
    g_design.coaxdiam = values[2];
    g_design.capunit = values[3];
    g_design.metric = metric;
}

// Where a message is about: "line N: " for a line of designs, nothing for the design given
// as arguments (lineNumber 0).
struct Where {
    char text[32];
    explicit Where(long lineNumber) {
        text[0] = '\0';
        if (lineNumber > 0)
            snprintf(text, sizeof text, "line %ld: ", lineNumber);
    }
};

// Reads the four numbers of a design, each of which must be greater than 0 when positive
// is set; false, with the field named on standard error, when one is not.
bool ReadDesignFields(char* const texts[4], bool positive, long lineNumber, double values[4]) {
    for (int i = 0; i < 4; ++i) {
        if (!ReadField(texts[i], &values[i])) {
            Complain("%sthe %s is not a number: '%s'", Where(lineNumber).text, kFieldNames[i],
                     Shown(texts[i]).c_str());
            return false;
        }
        // A negative zero, or a number too small for a double, is 0 too.
        if (positive && !(values[i] > 0)) {
            Complain("%sthe %s must be greater than 0: '%s'", Where(lineNumber).text,
                     kFieldNames[i], Shown(texts[i]).c_str());
            return false;
        }
    }
    return true;
}

// A result text that holds a finite number (not empty, inf or nan).
bool IsFiniteText(const char* text) {
    if (*text == '-')
        ++text;
    return *text >= '0' && *text <= '9';
}

// Wheeler's formula for a single-layer coil is within 1% of the exact inductance of a
// winding at least 0.4 of its diameter long, and closer still the longer the winding.
// Shorter windings have more inductance than it gives: 4% more at 0.2, 10% at 0.1, so the
// trap resonates low; and less than one turn is no coil at all.
const int kShortestWinding = 20; // hundredths of the diameter: 0.2

// Whether a finite result text with two decimals is, as printed, less than hundredths
// (0 to 100) hundredths. Read from its digits: reading the texts of every line as numbers
// would slow a long run of designs by a sixth.
bool TextBelow(const char* text, int hundredths) {
    if (text[0] == '-')
        return strcmp(text, "-0.00") != 0 || hundredths > 0;
    if (text[0] != '0' || text[1] != '.')
        return false; // 1 or more
    return (text[2] - '0') * 10 + (text[3] - '0') < hundredths;
}

// Warns, in one line, when the results on show come from a winding outside the range of
// the coil formula. The numbers are those of the texts, as printed. lineNumber is 0 for
// the design given as arguments.
void WarnOutsideFormula(long lineNumber) {
    if (!IsFiniteText(g_results.turns) || !IsFiniteText(g_results.lengthToDiameter))
        return;
    bool noCoil = TextBelow(g_results.turns, 100);
    if (!noCoil && !TextBelow(g_results.lengthToDiameter, kShortestWinding))
        return;
    if (noCoil)
        Complain("%swarning: %s turns, less than one: the coil formula does not hold",
                 Where(lineNumber).text, g_results.turns);
    else
        Complain("%swarning: length/diameter %s, under 0.2: the coil formula gives too little "
                 "inductance, the trap will resonate low",
                 Where(lineNumber).text, g_results.lengthToDiameter);
}

// Solves g_design; true when it has a solution. A design without one leaves the previous
// texts with carry, as the window does; otherwise every text is empty.
bool Solve(bool carry) {
    static TrapResults previous;
    if (carry)
        previous = g_results;
    memset(&g_results, 0, sizeof g_results);
    SolveTrap();
    bool solved = g_results.turns[0] != '\0';
    if (!solved && carry)
        g_results = previous;
    return solved;
}

void ResultTexts(const char* texts[9]) {
    const char* all[9] = {g_results.turns,        g_results.coilLength,
                          g_results.cableLength,  g_results.lengthToDiameter,
                          g_results.inductance,   g_results.capacitance,
                          g_results.reactance,    g_results.lengthInfluence,
                          g_results.turnInfluence};
    memcpy(texts, all, sizeof all);
}

// The header line; units is NULL when lines may be in either unit system.
void AppendHeader(char*& out, char separator, const char* units) {
    char length[32], influence[48];
    snprintf(length, sizeof length, "%s", units != NULL ? units : "inch or cm");
    snprintf(influence, sizeof influence, "kHz per %s", units != NULL ? units : "inch or cm");
    const char* names[9][2] = {{"turns", NULL},
                               {"coil length", length},
                               {"cable length", length},
                               {"length/diameter", NULL},
                               {"inductance", "uH"},
                               {"capacitance", "pF"},
                               {"reactance", "Ohm"},
                               {"length influence", influence},
                               {"turn influence", influence}};
    for (int i = 0; i < 9; ++i) {
        if (i > 0)
            *out++ = separator;
        out += sprintf(out, names[i][1] != NULL ? "%s (%s)" : "%s", names[i][0], names[i][1]);
    }
    *out++ = '\n';
}

// One row of the nine results. Without carry, a text that is no finite number is "-".
void AppendRow(char*& out, char separator, bool carry) {
    const char* texts[9];
    ResultTexts(texts);
    for (int i = 0; i < 9; ++i) {
        if (i > 0)
            *out++ = separator;
        const char* text = carry || IsFiniteText(texts[i]) ? texts[i] : "-";
        size_t length = strlen(text);
        memcpy(out, text, length);
        out += length;
    }
    *out++ = '\n';
}

// Room for a header or a row: nine texts, their separators and the line end.
const size_t kLineRoom = 9 * NUMBER_TEXT_SIZE + 16;

// Makes room for a header or a row in g_pending and returns where it goes.
char* PendingRoom() {
    if (sizeof g_pending - g_pendingLength < kLineRoom)
        WritePending();
    return g_pending + g_pendingLength;
}

void AppendPending(char* end) {
    g_pendingLength = (size_t)(end - g_pending);
}

int SolveOne(char* const numbers[4], const Options& options) {
    double values[4];
    if (!ReadDesignFields(numbers, true, 0, values))
        return 2;
    SetDesign(values, options.metric);
    if (!Solve(false)) {
        Complain("no winding resonates with this design");
        return 1;
    }
    if (options.header || options.csv) {
        char separator = options.csv ? ',' : '\t';
        char* out = PendingRoom();
        AppendHeader(out, separator, options.metric ? "cm" : "inch");
        AppendPending(out);
        out = PendingRoom();
        AppendRow(out, separator, false);
        AppendPending(out);
    } else {
        const char* texts[9];
        ResultTexts(texts);
        for (int i = 0; i < 9; ++i) {
            if (!IsFiniteText(texts[i]))
                texts[i] = "-";
        }
        const char* length = options.metric ? "cm" : "inches";
        const char* influence = options.metric ? "kHz/cm" : "kHz/inch";
        printf("Turns:             %s\n", texts[0]);
        printf("Coil length:       %s %s\n", texts[1], length);
        printf("Cable length:      %s %s\n", texts[2], length);
        printf("Length/diameter:   %s\n", texts[3]);
        printf("Inductance:        %s uH\n", texts[4]);
        printf("Capacitance:       %s pF\n", texts[5]);
        printf("Reactance:         %s Ohm\n", texts[6]);
        printf("Length influence:  %s %s\n", texts[7], influence);
        printf("Turn influence:    %s %s\n", texts[8], influence);
    }
    WarnOutsideFormula(0);
    WritePending();
    return 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits line into at most max blank- or tab-separated fields, in place; returns how many
// fields the line has (which can be more than max).
int SplitFields(char* line, char** fields, int max) {
    int count = 0;
    char* p = line;
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (*p == '\0')
            return count;
        if (count < max)
            fields[count] = p;
        ++count;
        while (*p != '\0' && !IsBlank(*p))
            ++p;
        if (*p != '\0')
            *p++ = '\0';
    }
}

// Reads one design line into values and metric; false, with the error on stderr, when
// the line is malformed. Without carry the four numbers must be greater than 0.
bool ReadDesignLine(char* line, long lineNumber, bool carry, double values[4], bool* metric) {
    char* fields[5];
    int count = SplitFields(line, fields, 5);
    if (count != 5) {
        Complain("line %ld: expected 5 fields, found %d", lineNumber, count);
        return false;
    }
    if (!ReadDesignFields(fields, !carry, lineNumber, values))
        return false;
    if (strcmp(fields[4], "0") != 0 && strcmp(fields[4], "1") != 0) {
        Complain("line %ld: the units must be 0 (imperial) or 1 (metric), not '%s'", lineNumber,
                 Shown(fields[4]).c_str());
        return false;
    }
    *metric = fields[4][0] == '1';
    return true;
}

#ifdef _WIN32
// The C runtime on Windows has no getline: the same contract, a line of any length read
// into a buffer that grows, with its newline; -1 at the end of the input.
long getline(char** line, size_t* capacity, FILE* file) {
    size_t length = 0;
    int c;
    while ((c = getc(file)) != EOF) {
        if (length + 2 > *capacity) {
            size_t grown = *capacity < 128 ? 128 : *capacity * 2;
            char* bigger = (char*)realloc(*line, grown);
            if (bigger == nullptr) {
                errno = ENOMEM;
                return -1;
            }
            *line = bigger;
            *capacity = grown;
        }
        (*line)[length++] = (char)c;
        if (c == '\n')
            break;
    }
    if (length == 0)
        return -1;
    (*line)[length] = '\0';
    return (long)length;
}
#endif

int SolveMany(const Options& options) {
    char separator = options.csv ? ',' : '\t';
    if (options.header || options.csv) {
        char* out = PendingRoom();
        AppendHeader(out, separator, NULL);
        AppendPending(out);
    }

    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    long lineNumber = 0;
    int status = 0;
    bool stopped = false;
    int readError = 0;
    while (!g_outputFailed) {
        errno = 0;
        length = getline(&line, &capacity, stdin);
        if (length < 0) {
            readError = errno;
            break;
        }
        ++lineNumber;
        if (strlen(line) != (size_t)length) {
            Complain("line %ld: a zero byte in the line", lineNumber);
            status = 2;
            stopped = true;
            break;
        }
        // A byte-order mark, as some editors begin a file with, is not part of the line.
        char* text = line;
        if (lineNumber == 1 && strncmp(text, "\xEF\xBB\xBF", 3) == 0)
            text += 3;
        char* first = text;
        while (IsBlank(*first))
            ++first;
        if (*first == '\0' || *first == '#')
            continue;
        double values[4];
        bool metric;
        if (!ReadDesignLine(text, lineNumber, options.carry, values, &metric)) {
            status = 2;
            stopped = true;
            break;
        }
        SetDesign(values, metric);
        // A line stands alone unless the window's carrying over is asked for.
        bool solved = Solve(options.carry);

        char* out = PendingRoom();
        AppendRow(out, separator, options.carry);
        AppendPending(out);
        if (solved)
            WarnOutsideFormula(lineNumber);
    }
    // getline ends at the end of the input, and early, as if at the end, on a read error
    // (a directory as the input) or without memory for a line.
    if (!stopped && !g_outputFailed && !feof(stdin)) {
        Complain("cannot read standard input: %s", strerror(readError != 0 ? readError : EIO));
        status = 1;
    }
    free(line);
    WritePending();
    return g_outputFailed ? 1 : status;
}

int Run(int argc, char** argv) {
    Options options = {};
    char* numbers[4];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        char* arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            g_outputWhat = "the help text";
            fputs(kUsage, stdout);
            return 0;
        } else if (strcmp(arg, "--version") == 0) {
            g_outputWhat = "the version";
            fputs(kVersion, stdout);
            return 0;
        } else if (strcmp(arg, "--metric") == 0) {
            options.metric = true;
        } else if (strcmp(arg, "--carry") == 0) {
            options.carry = true;
        } else if (strcmp(arg, "--header") == 0) {
            options.header = true;
        } else if (strcmp(arg, "--csv") == 0) {
            options.csv = true;
        } else if (arg[0] == '-' && arg[1] == '-') {
            return UsageError("unknown option '%s'", Shown(arg).c_str());
        } else if (count < 4) {
            numbers[count++] = arg;
        } else {
            return UsageError("too many arguments");
        }
    }
    if (count == 0) {
        if (options.metric)
            return UsageError("--metric is for one design; each line of designs gives its own "
                              "units");
        return SolveMany(options);
    }
    if (count != 4)
        return UsageError("expected four numbers, got %d", count);
    if (options.carry)
        return UsageError("--carry is for designs read from standard input");
    return SolveOne(numbers, options);
}

} // namespace

int main(int argc, char** argv) {
    int status = Run(argc, argv);
    // What has been printed must have arrived: a full disk or a closed output is an error.
    if (!CloseOutput())
        return 1;
    return status;
}

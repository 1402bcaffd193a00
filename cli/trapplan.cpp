// trapplan: a whole multi-band trap dipole on the command line, from the bands, the cable
// and the form to every trap and every wire length.
#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/plan/plan.h"
#include "calc/showtext.h"
#include "calc/trap.h"
#include "cli/messages.h"
#include "cli/numberfield.h"
#include "cli/plan_cable.h"
#include "cli/plan_nec.h"
#include "cli/plan_svg.h"
#include "cli/version.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const char kVersion[] = QUORVIN_VERSION_TEXT("trapplan");

// The text --help prints, whole, before the program exits with status 0. The ranges it gives for
// each option are the ones ReadOptions checks, some only once every option has been read because
// they depend on --metric.
const char kUsage[] =
    "Usage: trapplan [--metric] [--csv] [--svg FILE] [--nec] [--nec-density K]\n"
    "                [--nec-deck FILE] [--power W]\n"
    "                [--cable NAME | --coax D --cap C] [--form D] [--trap L,C]...\n"
    "                [--trap-shift PCT[,PCT...]] [--awg N | --wire-mm D] [--height H]\n"
    "                [--insulation T,EPS] [--q Q[,Q...]] [--also F1[,F2...]]\n"
    "                [--shape dipole | --shape inverted-v [--apex-angle DEG | --end-height H]\n"
    "                 | --shape vertical [--ground-mounted | --radials N]\n"
    "                   [--radial-droop DEG] [--radial-set per-band | trapped]]\n"
    "                [--sections L1,L2,... [--coax-trap TURNS,LENGTH]...] BAND...\n"
    "       trapplan --help | --version\n"
    "\n"
    "Plans a multi-band trap dipole: one trap in each arm for every band but the lowest,\n"
    "and the wire sections between them. BANDs are in MHz, from 1.8 to 54, in any order;\n"
    "one band is a plain dipole. Lengths are per arm, from the feed outwards; section i\n"
    "sets band i, the highest band first; each section is at least 0.1 m long (72 wire\n"
    "radii for wire thicker than 1.67 mm).\n"
    "\n"
    "Options:\n"
    "  --metric         cm and pF per metre for the cable and form, metres for the wire\n"
    "                   and the height (default inches, pF per foot and feet)\n"
    "  --csv            four tables: sections, traps, bands, sensitivities (and a fifth,\n"
    "                   NEC-2's bands, with --nec)\n"
    "  --svg FILE       write the SWR of every band against frequency to FILE, a picture\n"
    "                   in SVG\n"
    "  --nec            check the plan in NEC-2 with nec2c and refine the sections until\n"
    "                   NEC-2 puts every band within 0.02 %; the tables show the refined\n"
    "                   sections, NEC-2's resonances and SWR. Each run of nec2c may take\n"
    "                   300 s (TRAPPLAN_NEC_SECONDS in the environment shortens it), 1 GB\n"
    "                   of memory, 16 MB of output and a model of 1000 segments\n"
    "  --nec-density K  K times as many segments on every wire in NEC-2, 1 to 8 (default\n"
    "                   1), to see that NEC-2's figures have converged\n"
    "  --nec-deck FILE  write the plan's NEC-2 deck (refined, with --nec) at each band's\n"
    "                   frequency to FILE, for other NEC-2 programs\n"
    "  --cable NAME     the cable from the cable table coaxtype.tbl: the start of its\n"
    "                   name, letters in either case; the table is the current\n"
    "                   directory's, else the one in ~/.config/quorvin, else the one\n"
    "                   installed with the program\n"
    "  --coax D         the cable's outer diameter (default 0.195 inch)\n"
    "  --cap C          the cable's capacitance per length (default 29.667 pF per foot)\n"
    "  --form D         the coil form's diameter (default 1.625 inch)\n"
    "  --trap L,C       a lumped trap of L uH and C pF instead of coax traps; once for\n"
    "                   each trap, from the feed outwards\n"
    "  --sections L1,L2,...\n"
    "                   the antenna as built: each arm's sections from the feed outwards\n"
    "                   (feet up to 1000, metres up to 300 with --metric); nothing is\n"
    "                   planned: the report says where each band resonates and what to\n"
    "                   cut from or add to each section (from NEC-2's resonances with\n"
    "                   --nec)\n"
    "  --coax-trap TURNS,LENGTH\n"
    "                   a coax trap as wound: its turns (1 to 500) and its whole cable\n"
    "                   length (1 to 10000 inches, or cm with --metric) on the form with\n"
    "                   the cable; once for each trap\n"
    "  --trap-shift PCT[,PCT...]\n"
    "                   coax traps resonate PCT percent above their band (below when\n"
    "                   negative), -50 to 100; one for every trap or one for each from\n"
    "                   the feed outwards; default 0\n"
    "  --awg N          the wire's gauge, 0 to 40 (default 14)\n"
    "  --wire-mm D      the wire's diameter in mm, 0.05 to 10\n"
    "  --shape S        dipole (default), inverted-v or vertical; inverted-v: the legs\n"
    "                   slope down from the feed at the apex, --height (free space\n"
    "                   without it)\n"
    "  --apex-angle DEG the inverted V's angle between its legs, 60 to 180 (default 120)\n"
    "  --end-height H   or the height of the inverted V's leg ends over the ground (feet,\n"
    "                   or m with --metric), below --height; the legs droop to it\n"
    "  --shape vertical a trap vertical, the sections running up from the feed: on\n"
    "                   radials, --height the hub's, a set for each band\n"
    "  --radials N      each set's radials, 2 to 16 (default 4)\n"
    "  --radial-droop DEG\n"
    "                   the radials' droop below the horizontal, 0 to 60 (default 0)\n"
    "  --radial-set per-band | trapped\n"
    "                   one set of radials for each band (default), or one set trapped\n"
    "                   as the radiator, the same traps between the radials' sections\n"
    "  --ground-mounted the vertical stands on the ground, planned over a perfect ground\n"
    "                   (buried radials cannot be modelled in NEC-2)\n"
    "  --insulation T,EPS\n"
    "                   insulated wire: the insulation's thickness in mm (0.05 to 5) and\n"
    "                   its relative permittivity (1 to 10; PVC 3.5, PE 2.3, PTFE 2.1)\n"
    "  --height H       the height over average ground, 3 to 1000 feet (1 to 300 m with\n"
    "                   --metric); without it, free space\n"
    "  --q Q[,Q...]     the traps' Q, 10 to 1000 (default 100); one for every trap or\n"
    "                   one for each from the feed outwards\n"
    "  --also F1[,F2...]\n"
    "                   the resonance near further frequencies (MHz, 1.8 to 54, up to 8;\n"
    "                   bands worked on a harmonic, say), the feed impedance and SWR\n"
    "                   there; from NEC-2 too with --nec\n"
    "  --power W        the power for the traps' voltage and dissipation, 1 to 10000 W\n"
    "                   (default 100)\n"
    "  --version        print the version and the licence and exit\n"
    "  --help           print this text and exit\n"
    "\n"
    "Coax traps are seen at their terminals as 4 times the winding's inductance in\n"
    "parallel with a quarter of the cable's capacitance.\n"
    "\n"
    "Exit status: 0 when the plan was printed; 1 when it or the picture could not be\n"
    "written; 2 for a wrong option, a malformed number or a plan that cannot be made;\n"
    "3 when nec2c is missing, fails or cannot bring the bands within 0.02 %. The reason\n"
    "is named on standard error.\n";

// Converts the user's feet to metres for heights and sections; the planner works in metres
// throughout, and FEET_PER_METRE turns its results back into feet for display.
const double kMetresPerFoot = METRES_PER_FOOT;
// Used for every degree-radian conversion below, as angle * kPi / 180 and back with 180 / kPi.
const double kPi = 3.141592653589793;

// The bands planned (MHz): 160 m to 6 m, the bands the model was calibrated on against NEC-2.
const double kLowestBand = 1.8;
// ReadWithin refuses any band or --also frequency outside kLowestBand to kHighestBand, so the
// planner never sees a frequency outside this span.
const double kHighestBand = 54;

#ifdef _WIN32
// Appended to the message when --nec is asked for but NecAvailable finds no nec2c; Run then
// returns status 3.
const char kNecInstall[] = "put nec2c.exe in a folder on the PATH";
#else
const char kNecInstall[] = "install the package nec2c";
#endif

// Every choice from the command line, filled by ReadOptions and read by MakePlan. Lengths stay in
// the user's units (inches or cm, feet or m) until MakePlan converts them. The have* flags and the
// *Text pointers record whether a value was given at all, so that defaults can be told apart from
// given values and conflicting options refused.
struct Options {
    bool metric = false;
    bool csv = false;
    const char* svg = nullptr;
    bool nec = false;
    int necDensity = 1;
    const char* necDeck = nullptr;
    const char* cable = nullptr;
    // Zero until given; MakePlan uses each one only when its have flag is set, and otherwise keeps
    // the default or the --cable table's value.
    double coax = 0, cap = 0, form = 0;
    bool haveCoax = false, haveCap = false, haveForm = false, haveShift = false;
    std::vector<std::pair<double, double>> traps;     // uH, pF
    std::vector<std::pair<double, double>> coaxTraps; // turns, cable length
    std::vector<double> sections;                     // as built, ft or m
    // The default single 0 applies to every trap through ForTrap; a given list replaces it,
    // because ReadList clears the vector first.
    std::vector<double> shifts{0}; // percent: one for every trap, or one for each
    // The diameter in mm that the --awg formula gives for gauge 14, so leaving out both --awg and
    // --wire-mm means 14-gauge wire.
    double wireMm = 1.628;
    bool haveAwg = false, haveWire = false;
    double height = 0;
    bool haveHeight = false;
    // Kept because the height's allowed range depends on --metric, which may come after --height;
    // ReadOptions reads the text again once every option is known.
    const char* heightText = nullptr;
    // The default single 100 applies to every trap; a given --q list replaces it.
    std::vector<double> qs{100}; // one for every trap, or one for each
    std::vector<double> also;    // MHz, further frequencies reported
    PlanShape shape = PLAN_DIPOLE;
    const char* shapeText = nullptr;
    double apexAngle = 120; // degrees
    bool haveApexAngle = false;
    double endHeight = 0; // ft or m
    // Non-null marks that --end-height was given; the value itself is only compared with the apex
    // height once every option is read.
    const char* endHeightText = nullptr;
    bool groundMounted = false;
    bool trappedRadials = false; // one set of radials trapped as the radiator is
    // Held as a double because ReadWithin reads doubles; ReadOptions refuses a fraction, and
    // MakePlan casts it to int.
    double radials = 4;
    double radialDroop = 0; // degrees
    // Set by any of --radials, --radial-droop or --radial-set, so that one check can refuse all
    // three for a shape other than a vertical on radials.
    bool haveRadialOptions = false;
    double insulation = 0; // mm
    double permittivity = 1;
    double power = 100;
    // In the order given; MakePlan sorts them from the highest down and refuses duplicates there.
    std::vector<double> bands; // MHz
};

// The message on standard error; returns 2, the status of a plan that cannot be made.
__attribute__((format(printf, 1, 2))) int Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ComplainOf("trapplan", format, args);
    va_end(args);
    return 2;
}

// The message and the status both come from UsageErrorOf, the helper trapcalc uses as well, with
// this program's name.
__attribute__((format(printf, 1, 2))) int UsageError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int status = UsageErrorOf("trapplan", format, args);
    va_end(args);
    return status;
}

// Formats with a fixed number of decimals through FormatNumber. Returning a std::string lets calls
// be chained with + and passed as .c_str() within one expression, while the temporary still lives.
std::string Number(double value, int decimals) {
    char text[NUMBER_TEXT_SIZE];
    FormatNumber(text, sizeof text, value, decimals);
    return text;
}

// Reads a whole argument as a number; false, with the message, when it is not one or is
// not greater than 0 (when positive).
bool ReadValue(const char* what, const char* text, bool positive, double* value) {
    // isfinite refuses an infinity or NaN, whatever ReadField itself accepts, so no later
    // arithmetic starts from a value that is not finite.
    if (!ReadField(text, value) || !std::isfinite(*value)) {
        Fail("%s is not a number: '%s'", what, Shown(text).c_str());
        return false;
    }
    // Written as !(x > 0) so that zero, negative zero and negative values all fail. 0 > 0 and -0.0
    // > 0 are both false.
    if (positive && !(*value > 0)) {
        Fail("%s must be greater than 0: '%s'", what, Shown(text).c_str());
        return false;
    }
    return true;
}

// As ReadValue, and the number must lie from low to high; range says so in the message.
bool ReadWithin(const char* what, const char* text, double low, double high, const char* range,
                double* value) {
    if (!ReadValue(what, text, true, value))
        return false;
    // The negated form keeps a NaN out too, although ReadValue has already refused one.
    if (!(*value >= low && *value <= high)) {
        Fail("%s must lie between %s: '%s'", what, range, Shown(text).c_str());
        return false;
    }
    return true;
}

// Two numbers A,B, each read by its reader (which gives the message when it fails); without
// a comma, form says what the pair is.
template <typename First, typename Second>
bool ReadPair(const char* text, const char* form, First first, Second second) {
    // Only the first comma splits the text; everything after it goes to the second reader as it
    // stands.
    const char* comma = strchr(text, ',');
    if (comma == nullptr)
        return Fail("%s: '%s'", form, Shown(text).c_str()), false;
    // A copy of the text before the comma, since the first reader needs a terminated string and
    // the argument itself is left untouched.
    std::string head(text, comma);
    // && stops at the first failing reader, so at most one message is printed for a pair.
    return first(head.c_str()) && second(comma + 1);
}

// "L,C": two numbers greater than 0.
bool ReadTrap(const char* text, double* l, double* c) {
    // The inductance is in uH and the capacitance in pF, as the user gives them; MakePlan converts
    // them to H and F for the planner.
    return ReadPair(
        text, "a trap is L,C (uH and pF)",
        [&](const char* t) { return ReadValue("the trap's inductance", t, true, l); },
        [&](const char* t) { return ReadValue("the trap's capacitance", t, true, c); });
}

// A number as the user gave it, near enough: six figures.
std::string Given(double value) {
    // %g keeps six significant figures, so 1234.5678 shows as 1234.57. Messages echo a converted
    // value in about the form it was typed, rather than with Number's fixed decimals.
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

// Insulation: T,EPS, its thickness in mm (0.05 to 5) and its relative permittivity (1 to
// 10).
bool ReadInsulation(const char* text, double* thickness, double* permittivity) {
    // Both halves are range-checked here, since neither range depends on --metric.
    return ReadPair(
        text, "insulation is T,EPS (thickness in mm, relative permittivity)",
        [&](const char* t) {
            return ReadWithin("the insulation's thickness", t, 0.05, 5, "0.05 and 5 mm", thickness);
        },
        [&](const char* t) {
            return ReadWithin("the insulation's permittivity", t, 1, 10, "1 and 10", permittivity);
        });
}

// A built coax trap: TURNS,LENGTH.
bool ReadCoaxTrap(const char* text, double* turns, double* length) {
    // Only checked to be greater than 0 here. The ranges of 1 to 500 turns and 1 to 10000 inches
    // or cm are checked after every option is read, because the length's unit depends on --metric.
    return ReadPair(
        text, "a built coax trap is TURNS,LENGTH (turns and cable length)",
        [&](const char* t) { return ReadValue("the trap's turns", t, true, turns); },
        [&](const char* t) { return ReadValue("the trap's cable length", t, true, length); });
}

// A list V1,V2,... of numbers, each read by read (which gives the message when it fails).
template <typename Read> bool ReadList(const char* text, std::vector<double>* values, Read read) {
    // Clearing first lets a given list replace the defaults {100} and {0}. It also means an option
    // given twice keeps only its last list.
    values->clear();
    const char* at = text;
    while (true) {
        const char* comma = strchr(at, ',');
        std::string piece = comma != nullptr ? std::string(at, comma) : std::string(at);
        double value;
        if (!read(piece.c_str(), &value))
            return false;
        values->push_back(value);
        if (comma == nullptr)
            return true;
        at = comma + 1;
    }
}

// The sections as built: L1,L2,... each a length greater than 0.
bool ReadSections(const char* text, std::vector<double>* sections) {
    // Each length is only required to be positive here; the 300 m or 1000 ft limit is checked
    // after the loop, once --metric is known.
    return ReadList(text, sections, [](const char* piece, double* value) {
        return ReadValue("a section's length", piece, true, value);
    });
}

// A value given for every trap, or one for each from the feed outwards: the value for
// trap i of count.
double ForTrap(const std::vector<double>& values, int i) {
    // A single value serves every trap; otherwise MakePlan has already checked that the list holds
    // one value per trap (bands - 1). For example, --q 150 gives every trap Q 150, while --q
    // 80,120 with three bands gives trap 1 Q 80 and trap 2 Q 120.
    return values.size() == 1 ? values[0] : values[i];
}

// Reads every argument into o, then checks the options against each other. Returns 0 to go on, or
// the status to exit with: 2 for a bad value, or UsageError's status. *done is set when --help or
// --version has printed and the run should end with 0.
int ReadOptions(int argc, char** argv, Options* o, bool* done) {
    *done = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Takes the option's value from the next argument and steps i past it, so the main loop
        // does not read the value again as a band or an option; nullptr when the option is last.
        auto value = [&](const char* option) -> const char* {
            if (i + 1 >= argc)
                return nullptr;
            (void)option;
            return argv[++i];
        };
        // Handled the moment it is seen: any arguments after --help or --version are not looked
        // at.
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(kUsage, stdout);
            *done = true;
            return 0;
        } else if (strcmp(arg, "--version") == 0) {
            fputs(kVersion, stdout);
            *done = true;
            return 0;
        } else if (strcmp(arg, "--metric") == 0) {
            o->metric = true;
        } else if (strcmp(arg, "--csv") == 0) {
            o->csv = true;
        } else if (strcmp(arg, "--nec") == 0) {
            o->nec = true;
        } else if (strcmp(arg, "--ground-mounted") == 0) {
            o->groundMounted = true;
        } else if (strcmp(arg, "--svg") == 0 || strcmp(arg, "--nec-deck") == 0) {
            // Both options take a file name, so the one check for a missing value serves both, and
            // the assignment picks the target field by the option's name.
            if (i + 1 >= argc)
                return UsageError("%s needs a value", arg);
            (strcmp(arg, "--svg") == 0 ? o->svg : o->necDeck) = argv[++i];
        } else if (strcmp(arg, "--cable") == 0 || strcmp(arg, "--coax") == 0 ||
                   strcmp(arg, "--cap") == 0 || strcmp(arg, "--form") == 0 ||
                   strcmp(arg, "--trap") == 0 || strcmp(arg, "--trap-shift") == 0 ||
                   strcmp(arg, "--awg") == 0 || strcmp(arg, "--wire-mm") == 0 ||
                   strcmp(arg, "--height") == 0 || strcmp(arg, "--q") == 0 ||
                   strcmp(arg, "--power") == 0 || strcmp(arg, "--nec-density") == 0 ||
                   strcmp(arg, "--sections") == 0 || strcmp(arg, "--coax-trap") == 0 ||
                   strcmp(arg, "--also") == 0 || strcmp(arg, "--insulation") == 0 ||
                   strcmp(arg, "--shape") == 0 || strcmp(arg, "--apex-angle") == 0 ||
                   strcmp(arg, "--end-height") == 0 || strcmp(arg, "--radials") == 0 ||
                   strcmp(arg, "--radial-droop") == 0 || strcmp(arg, "--radial-set") == 0) {
            // Every option in the long list above takes a value; a missing value is a usage error
            // before any reading is tried.
            const char* text = value(arg);
            if (text == nullptr)
                return UsageError("%s needs a value", arg);
            bool ok = true;
            if (strcmp(arg, "--cable") == 0) {
                o->cable = text;
            } else if (strcmp(arg, "--coax") == 0) {
                ok = ReadValue("the cable's diameter", text, true, &o->coax);
                o->haveCoax = true;
            } else if (strcmp(arg, "--cap") == 0) {
                ok = ReadValue("the cable's capacitance", text, true, &o->cap);
                o->haveCap = true;
            } else if (strcmp(arg, "--form") == 0) {
                ok = ReadValue("the form's diameter", text, true, &o->form);
                o->haveForm = true;
            } else if (strcmp(arg, "--trap") == 0) {
                // One trap per --trap, pushed in the order given, which is the order from the feed
                // outwards that MakePlan indexes by.
                double l = 0, c = 0;
                ok = ReadTrap(text, &l, &c);
                o->traps.push_back({l, c});
            } else if (strcmp(arg, "--coax-trap") == 0) {
                double turns = 0, length = 0;
                ok = ReadCoaxTrap(text, &turns, &length);
                o->coaxTraps.push_back({turns, length});
            } else if (strcmp(arg, "--sections") == 0) {
                ok = ReadSections(text, &o->sections);
            } else if (strcmp(arg, "--trap-shift") == 0) {
                o->haveShift = true;
                // Each percent moves its coax trap's resonance above the band, or below it for a
                // negative value. The limits are checked strictly here, so -50 and 100 themselves
                // are refused.
                ok = ReadList(text, &o->shifts, [](const char* piece, double* shift) {
                    if (!ReadValue("the trap shift", piece, false, shift))
                        return false;
                    if (!(*shift > -50 && *shift < 100))
                        return Fail("the trap shift must lie between -50 and 100 percent: '%s'",
                                    Shown(piece).c_str()),
                               false;
                    return true;
                });
            } else if (strcmp(arg, "--shape") == 0) {
                if (strcmp(text, "dipole") == 0)
                    o->shape = PLAN_DIPOLE;
                else if (strcmp(text, "inverted-v") == 0)
                    o->shape = PLAN_INVERTED_V;
                else if (strcmp(text, "vertical") == 0)
                    o->shape = PLAN_VERTICAL;
                else
                    return UsageError("the shape is dipole, inverted-v or vertical: '%s'",
                                      Shown(text).c_str());
                // Kept only as given; the choice itself is in o->shape.
                o->shapeText = text;
            } else if (strcmp(arg, "--radials") == 0) {
                ok = ReadWithin("the radials", text, 2, 16, "2 and 16", &o->radials);
                // The range test alone would let 4.5 through, so whole numbers are checked
                // separately; MakePlan then casts the value to int without losing anything.
                if (ok && o->radials != std::floor(o->radials))
                    return Fail("the radials are a whole number from 2 to 16: '%s'",
                                Shown(text).c_str());
                o->haveRadialOptions = true;
            } else if (strcmp(arg, "--radial-set") == 0) {
                if (strcmp(text, "trapped") == 0)
                    o->trappedRadials = true;
                else if (strcmp(text, "per-band") == 0)
                    o->trappedRadials = false;
                else
                    return UsageError("the radial set is per-band or trapped: '%s'",
                                      Shown(text).c_str());
                o->haveRadialOptions = true;
            } else if (strcmp(arg, "--radial-droop") == 0) {
                // Read without the positive rule, because 0 degrees (horizontal radials) is the
                // default and is allowed.
                ok = ReadValue("the radials' droop", text, false, &o->radialDroop);
                if (ok && !(o->radialDroop >= 0 && o->radialDroop <= 60))
                    return Fail("the radials' droop must lie between 0 and 60 degrees: '%s'",
                                Shown(text).c_str());
                o->haveRadialOptions = true;
            } else if (strcmp(arg, "--apex-angle") == 0) {
                // 180 degrees is a flat dipole; 60 degrees drops each leg (180 - 60) / 2 = 60
                // degrees below the horizontal in MakePlan.
                ok = ReadWithin("the apex angle", text, 60, 180, "60 and 180 degrees",
                                &o->apexAngle);
                o->haveApexAngle = true;
            } else if (strcmp(arg, "--end-height") == 0) {
                ok = ReadValue("the end height", text, true, &o->endHeight);
                // The text is kept as a marker that --end-height was given and for the message
                // when it is not below the apex.
                o->endHeightText = text;
            } else if (strcmp(arg, "--insulation") == 0) {
                ok = ReadInsulation(text, &o->insulation, &o->permittivity);
            } else if (strcmp(arg, "--also") == 0) {
                ok = ReadList(text, &o->also, [](const char* piece, double* mhz) {
                    return ReadWithin("a further frequency", piece, kLowestBand, kHighestBand,
                                      "1.8 and 54 MHz", mhz);
                });
                // --also may give at most as many frequencies as the planner holds bands.
                if (ok && o->also.size() > PLAN_MAX_BANDS)
                    return Fail("--also takes at most %d frequencies", PLAN_MAX_BANDS);
            } else if (strcmp(arg, "--awg") == 0) {
                double n;
                ok = ReadValue("the wire gauge", text, false, &n);
                if (ok && !(n >= 0 && n <= 40))
                    return Fail("the wire gauge must lie between 0 and 40: '%s'",
                                Shown(text).c_str());
                // The standard AWG formula: the diameter in mm is 0.127 * 92^((36 - n) / 39). For
                // gauge 14 that is 0.127 * 92^0.564, about 0.127 * 12.82 = 1.628 mm, the default.
                // Gauge 36 gives 0.127 mm.
                o->wireMm = 0.127 * std::pow(92.0, (36 - n) / 39);
                o->haveAwg = true;
            } else if (strcmp(arg, "--wire-mm") == 0) {
                ok =
                    ReadWithin("the wire's diameter", text, 0.05, 10, "0.05 and 10 mm", &o->wireMm);
                o->haveWire = true;
            } else if (strcmp(arg, "--height") == 0) {
                ok = ReadValue("the height", text, true, &o->height);
                o->haveHeight = true;
                o->heightText = text;
            } else if (strcmp(arg, "--q") == 0) {
                ok = ReadList(text, &o->qs, [](const char* piece, double* q) {
                    return ReadWithin("the traps' Q", piece, 10, 1000, "10 and 1000", q);
                });
            } else if (strcmp(arg, "--nec-density") == 0) {
                double k;
                // Read without the positive rule so that the one message below covers 0, fractions
                // and values above 8 alike.
                ok = ReadValue("the NEC-2 density", text, false, &k);
                if (ok && !(k >= 1 && k <= 8 && k == std::floor(k)))
                    return Fail("the NEC-2 density must be a whole number from 1 to 8: '%s'",
                                Shown(text).c_str());
                o->necDensity = (int)k;
            } else {
                // The only option left in the list is --power.
                ok = ReadWithin("the power", text, 1, 10000, "1 and 10000 W", &o->power);
            }
            if (!ok)
                return 2;
        } else if (arg[0] == '-' && arg[1] == '-') {
            return UsageError("unknown option '%s'", Shown(arg).c_str());
        } else {
            double band;
            // ReadValue reports a text that is not a number, or not positive, in the terms of a
            // band; ReadWithin then reports a band outside 1.8 to 54 MHz.
            if (!ReadValue("the band", arg, true, &band) ||
                !ReadWithin("the band", arg, kLowestBand, kHighestBand, "1.8 and 54 MHz", &band))
                return 2;
            o->bands.push_back(band);
        }
    }
    // Without a band there is nothing to plan, whatever options were given.
    if (o->bands.empty())
        return UsageError("no band given");
    // The height's unit is known once every option is read.
    if (o->haveHeight &&
        !(o->metric
              ? ReadWithin("the height", o->heightText, 1, 300, "1 and 300 m", &o->height)
              : ReadWithin("the height", o->heightText, 3, 1000, "3 and 1000 ft", &o->height)))
        return 2;
    // So are those of the sections and traps as built.
    double longest = o->metric ? 300 : 1000;
    // Sections were read in the user's unit, which is only now known to be feet or metres.
    for (double section : o->sections) {
        if (!(section <= longest))
            return Fail("a section as built must be at most %s: '%s'",
                        o->metric ? "300 m" : "1000 ft", Given(section).c_str());
    }
    // first holds the turns and second the cable length, in inches or cm by --metric.
    for (const auto& trap : o->coaxTraps) {
        if (!(trap.first >= 1 && trap.first <= 500))
            return Fail("a built coax trap has 1 to 500 turns: '%s'", Given(trap.first).c_str());
        if (!(trap.second >= 1 && trap.second <= 10000))
            return Fail("a built coax trap's cable is 1 to 10000 %s long: '%s'",
                        o->metric ? "cm" : "inches", Given(trap.second).c_str());
    }
    // Reports the apex angle when both it and --end-height are given; either one is refused for
    // any shape but the inverted V.
    if (o->shape != PLAN_INVERTED_V && (o->haveApexAngle || o->endHeightText != nullptr))
        return UsageError("%s is for --shape inverted-v",
                          o->haveApexAngle ? "--apex-angle" : "--end-height");
    // The checks from here refuse combinations of shape options whose values would otherwise be
    // silently ignored, or would leave a vertical with no height and no ground.
    if (o->groundMounted && o->shape != PLAN_VERTICAL)
        return UsageError("--ground-mounted is for --shape vertical");
    if (o->shape == PLAN_VERTICAL && o->groundMounted && o->haveHeight)
        return UsageError("--ground-mounted stands on the ground: no --height");
    if (o->haveRadialOptions && o->shape != PLAN_VERTICAL)
        return UsageError("--radials, --radial-droop and --radial-set are for --shape vertical");
    if (o->haveRadialOptions && o->groundMounted)
        return UsageError("--ground-mounted has no radials");
    if (o->shape == PLAN_VERTICAL && !o->groundMounted && !o->haveHeight)
        return UsageError("a vertical on radials needs --height, the hub's");
    // Both options fix the droop of the legs, so only one may be given.
    if (o->haveApexAngle && o->endHeightText != nullptr)
        return UsageError("--apex-angle and --end-height both give the legs' slope");
    if (o->endHeightText != nullptr) {
        if (!o->haveHeight)
            return UsageError("--end-height needs --height, the apex's");
        // The two heights are in the same unit, so they can be compared before any conversion; an
        // end at or above the apex gives no downward slope.
        if (!(o->endHeight < o->height))
            return Fail("the end height must be below the apex's height: '%s'",
                        Shown(o->endHeightText).c_str());
    }
    // From here on, options that give the same thing twice, such as the wire, the cable or the
    // traps, are refused rather than one of them being picked.
    if (o->haveAwg && o->haveWire)
        return UsageError("--awg and --wire-mm both give the wire");
    if (o->cable != nullptr && (o->haveCoax || o->haveCap))
        return UsageError("--cable and --coax or --cap both give the cable");
    if (!o->traps.empty() && (o->cable || o->haveCoax || o->haveCap || o->haveForm))
        return UsageError("--trap plans lumped traps: no cable or form for them");
    if (!o->traps.empty() && o->haveShift)
        return UsageError("--trap gives the traps themselves: --trap-shift is for coax traps");
    if (!o->traps.empty() && !o->coaxTraps.empty())
        return UsageError("--trap and --coax-trap both give the traps");
    if (!o->coaxTraps.empty() && o->haveShift)
        return UsageError("--coax-trap gives the traps as built: --trap-shift is for planned "
                          "traps");
    // Sections as built are one per band, because each section sets one band.
    if (!o->sections.empty() && o->sections.size() != o->bands.size())
        return UsageError("%d bands need %d sections, %d given", (int)o->bands.size(),
                          (int)o->bands.size(), (int)o->sections.size());
    // Band and trap counts that depend on sorting and duplicates are checked in MakePlan.
    return 0;
}

// One row per trap, from the feed outwards. texts holds the winding's figures, filled only for
// coax traps; winding and cable are the coax winding's own inductance and capacitance, before
// CoaxTrapTerminals turns them into what the terminals see.
struct TrapRow {
    bool coax;
    TrapResults texts;
    double frequency; // MHz
    double winding;   // H
    double cable;     // F
};

// What NEC-2 says of one band of the refined plan.
struct NecBand {
    // 0 would mean that no resonance was found; it is filled from RefineWithNec's resonances.
    double resonance;  // MHz
    double resistance; // Ohm, at the band's frequency
    double swr;        // at the band's frequency
    // Left empty unless a picture was asked for; CheckWithNec fills it from the sweep.
    SwrCurve curve;    // the band's frequency +- 3 %
};

// The figures at a further frequency (--also): the model's, and NEC-2's once checked.
struct AlsoFigures {
    double mhz;
    double resonance; // MHz; 0 when there is none near
    double re, im;    // Ohm
    // Set once CheckWithNec has filled the NEC-2 fields; until then they stay 0.
    bool nec;
    double necResonance; // MHz; 0 when there is none within 3 %
    double necRe, necIm; // Ohm
};

// Filled by MakePlan, changed by CheckWithNec (refined sections, the NEC-2 figures), and only read
// afterwards by AppendText, AppendCsv, Picture and NecDeckOfPlan.
struct Plan {
    // Everything the planner needs, in SI units: bands in Hz, lengths in metres, traps in H and F.
    PlanInput input;
    std::vector<AlsoFigures> also;
    PlanResult result;
    std::vector<TrapRow> traps;
    bool built = false; // sections as built, not planned
    bool nec = false;
    int necRounds = 0;
    // Counts of the nec2c runs and frequencies, printed in the NEC-2 heading of the text report.
    NecStats necStats = {0, 0, 0};
    std::vector<NecBand> necBands;
};

// Points either side of a band's frequency in the pictures' sweeps of +- 3 %.
const int kModelHalfPoints = 60;
// 12 points either side plus the centre give 25 points per NEC-2 sweep. Index kNecHalfPoints is
// the centre frequency itself, which CheckWithNec reads directly.
const int kNecHalfPoints = 12;

// The model's figures at the further frequencies, for the plan's sections.
void FigureAlso(Plan* plan) {
    // Runs again after CheckWithNec has refined the sections, so the model's figures belong to the
    // sections that are printed. FiguresAt works in Hz; the resonance is divided by 1e6 to give
    // MHz.
    for (AlsoFigures& a : plan->also) {
        double resonance;
        FiguresAt(&plan->input, plan->result.sections, a.mhz * 1e6, &resonance, &a.re, &a.im);
        a.resonance = resonance / 1e6;
    }
}

// count points either side of mhz, spread over +- fraction, mhz itself in the middle.
std::vector<double> Sweep(double mhz, double fraction) {
    std::vector<double> points;
    // At 7 MHz and 0.03, the step is 7 * 0.03 / 12 = 0.0175 MHz, so the points run from 6.79 to
    // 7.21 MHz. The centre is set to mhz exactly, so that no rounding moves it.
    double step = mhz * fraction / kNecHalfPoints;
    for (int k = -kNecHalfPoints; k <= kNecHalfPoints; ++k)
        points.push_back(k == 0 ? mhz : mhz + k * step);
    return points;
}

// Where NEC-2's reactance rises through zero in a sweep (points in increasing frequency)
// nearest mhz, between two points along the straight line; 0 when nowhere.
double SweptResonance(const std::vector<NecPoint>& points, double mhz) {
    double best = 0;
    // Only a rise from reactance at or below 0 to above 0 counts. A fall through zero is skipped.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const NecPoint &a = points[i], &b = points[i + 1];
        if (!(a.im <= 0 && b.im > 0))
            continue;
        // A straight line between the two points. With a at 7.0 MHz and -10 Ohm, and b at 7.1 MHz
        // and +30 Ohm, f = 7.0 + 10 * 0.1 / 40 = 7.025 MHz. Since b.im > 0 >= a.im, the divisor is
        // never 0.
        double f = a.mhz - a.im * (b.mhz - a.mhz) / (b.im - a.im);
        // best == 0 takes the first crossing found; after that a crossing replaces it only when it
        // is nearer mhz.
        if (best == 0 || std::fabs(f - mhz) < std::fabs(best - mhz))
            best = f;
    }
    return best;
}

// The lowest the leg ends of an inverted V may hang over the ground (m).
const double kLowestEnd = 0.5;

// The height of an inverted V's leg ends over the ground (m; below the apex in free space).
double EndHeight(const PlanInput& in, const PlanResult& r) {
    // Negative in free space, where the height is 0 and the ends hang below the apex.
    return LegEndHeight(&in, r.sections);
}

// The height of the tips of a vertical's radial set k over the ground (m); with trapped
// radials, of the outer end of the radials' section k.
double RadialTip(const PlanInput& in, int k) {
    // For per-band radials, only set k's own length counts. For trapped radials, the earlier
    // sections are added, because section k ends that far from the hub. With the hub at 10 m, 5 m
    // out and a 30-degree droop, the tip is at 10 - 5 * 0.5 = 7.5 m.
    double out = in.radialLengths[k];
    for (int j = 0; in.trappedRadials && j < k; ++j)
        out += in.radialLengths[j];
    return in.height - out * std::sin(in.radialDroop);
}

// Turns the options into a PlanInput, designs or takes each trap, solves or analyses the sections,
// and refuses any result that cannot be built. Returns 0, or 2 with the message. The order
// matters: the traps must be known before the trapped radials and the sections are solved.
int MakePlan(const Options& o, Plan* plan) {
    std::vector<double> bands = o.bands;
    // Sorted from the highest band down, so band i and section i count outwards from the feed: the
    // highest band's section is next to the feed, and trap i sits between sections i and i+1.
    std::sort(bands.begin(), bands.end(), [](double a, double b) { return a > b; });
    // After sorting, equal bands are neighbours, so comparing each band with the one before finds
    // every duplicate.
    for (size_t i = 1; i < bands.size(); ++i) {
        if (bands[i] == bands[i - 1])
            return Fail("the band %s MHz is given twice", Number(bands[i], 3).c_str());
    }
    if (bands.size() > PLAN_MAX_BANDS)
        return Fail("at most %d bands", PLAN_MAX_BANDS);
    int n = (int)bands.size();
    // n bands need n - 1 traps, one between each pair of neighbouring sections; one band is a
    // plain dipole with none.
    if (!o.traps.empty() && (int)o.traps.size() != n - 1)
        return Fail("%d bands need %d traps, %d given", n, n - 1, (int)o.traps.size());
    if (!o.coaxTraps.empty() && (int)o.coaxTraps.size() != n - 1)
        return Fail("%d bands need %d traps, %d given", n, n - 1, (int)o.coaxTraps.size());
    if (o.qs.size() > 1 && (int)o.qs.size() != n - 1)
        return Fail("%d bands have %d trap%s: --q gives %d values", n, n - 1, n == 2 ? "" : "s",
                    (int)o.qs.size());
    if (o.shifts.size() > 1 && (int)o.shifts.size() != n - 1)
        return Fail("%d bands have %d trap%s: --trap-shift gives %d values", n, n - 1,
                    n == 2 ? "" : "s", (int)o.shifts.size());

    PlanInput& in = plan->input;
    in = PlanInput();
    in.bandCount = n;
    for (int i = 0; i < n; ++i)
        in.bands[i] = bands[i] * 1e6;
    // The diameter in mm to a radius in metres: 1.628 mm gives 0.000814 m.
    in.wireRadius = o.wireMm / 2000;
    in.insulation = o.insulation / 1000;
    in.shape = o.shape;
    // The droop of each leg below the horizontal, in radians. The default apex angle of 120 gives
    // (180 - 120) / 2 = 30 degrees, 0.5236 rad; the flat dipole and the vertical have 0.
    in.droop = o.shape == PLAN_INVERTED_V ? (180 - o.apexAngle) / 2 * kPi / 180 : 0;
    double endHeight = o.endHeight * (o.metric ? 1.0 : kMetresPerFoot);
    if (o.shape == PLAN_VERTICAL && !o.groundMounted) {
        in.radials = (int)o.radials;
        in.radialDroop = o.radialDroop * kPi / 180;
        in.trappedRadials = o.trappedRadials;
        // Per-band radial lengths depend only on the band, so they can be set now. Trapped radials
        // need the traps, which are designed below.
        for (int k = 0; k < n && !o.trappedRadials; ++k)
            in.radialLengths[k] = RadialLength(&in, in.bands[k]);
    }
    in.permittivity = o.permittivity;
    // 0 stands for free space.
    in.height = o.haveHeight ? o.height * (o.metric ? 1.0 : kMetresPerFoot) : 0;

    // The built-in defaults are in inches and pF per foot; they are converted to cm and pF per
    // metre so they match a metric user's --coax, --cap and --form.
    double coax = o.metric ? DEFAULT_COAXDIAM * CM_PER_INCH : DEFAULT_COAXDIAM;
    double cap = o.metric ? DEFAULT_CAPUNIT * FEET_PER_METRE : DEFAULT_CAPUNIT;
    double form = o.metric ? DEFAULT_FORMDIAM * CM_PER_INCH : DEFAULT_FORMDIAM;
    if (o.cable != nullptr) {
        CableType cable;
        // On failure the plan stops with status 2.
        if (!FindCable(o.cable, &cable))
            return 2;
        // The table holds inches and pF per foot; in metric as the window shows them.
        coax = o.metric ? cable.diamMetric : cable.diamImperial;
        cap = o.metric ? cable.capMetric : cable.capImperial;
        // !(x > 0) also refuses a NaN read from the table.
        if (!(coax > 0) || !(cap > 0))
            return Fail("the cable '%s' has no usable diameter and capacitance",
                        Shown(cable.name).c_str());
    }
    // --coax and --cap override the defaults here; --cable combined with either has already been
    // refused, so nothing given by the user is overwritten.
    if (o.haveCoax)
        coax = o.coax;
    if (o.haveCap)
        cap = o.cap;
    if (o.haveForm)
        form = o.form;

    // One trap per pair of neighbouring bands. Trap i sits outside section i and is tuned for band
    // i, the higher band of the pair.
    for (int i = 0; i + 1 < n; ++i) {
        TrapRow row = {};
        if (!o.coaxTraps.empty()) {
            row.coax = true;
            double turns = o.coaxTraps[i].first, length = o.coaxTraps[i].second;
            // Gives the winding's inductance in H and the cable's capacitance in F from the turns
            // and cable length as wound.
            BuiltCoaxTrap(turns, length, form, coax, cap, o.metric, &row.winding, &row.cable);
            // The product also catches an overflow that two finite factors could give.
            if (!(row.winding > 0) || !(row.cable > 0) || !std::isfinite(row.winding * row.cable))
                return Fail("trap %d as built (%s turns, %s of cable) is no trap", i + 1,
                            Number(turns, 2).c_str(), Number(length, 2).c_str());
            // ResonantFrequency takes uH and pF, hence the scaling; dividing by 1000 gives MHz for
            // the row.
            row.frequency = ResonantFrequency(row.winding * 1e6, row.cable * 1e12) / 1000;
            FormatNumber(row.texts.turns, sizeof row.texts.turns, turns, 2);
            // A close-wound coil of coax is one cable diameter per turn: 10 turns of 0.195 inch
            // cable give 1.95 inches.
            FormatNumber(row.texts.coilLength, sizeof row.texts.coilLength, turns * coax, 2);
            FormatNumber(row.texts.cableLength, sizeof row.texts.cableLength, length, 2);
            FormatNumber(row.texts.inductance, sizeof row.texts.inductance, row.winding * 1e6, 3);
            FormatNumber(row.texts.capacitance, sizeof row.texts.capacitance, row.cable * 1e12, 2);
            // As the help text says, the terminals see 4 times the winding's inductance in
            // parallel with a quarter of the cable's capacitance.
            in.traps[i] = CoaxTrapTerminals(row.winding, row.cable, ForTrap(o.qs, i));
        } else if (o.traps.empty()) {
            row.coax = true;
            // The trap is tuned to the band moved by its shift: 14 MHz with a shift of 2 gives 14
            // * 1.02 = 14.28 MHz.
            row.frequency = bands[i] * (1 + ForTrap(o.shifts, i) / 100);
            if (!DesignCoaxTrap(row.frequency, form, coax, cap, o.metric, &row.texts, &row.winding,
                                &row.cable))
                return Fail("no winding makes a trap for %s MHz with this cable and form",
                            Number(row.frequency, 3).c_str());
            in.traps[i] = CoaxTrapTerminals(row.winding, row.cable, ForTrap(o.qs, i));
        } else {
            // A lumped trap's uH and pF go to the planner as H and F. Its texts stay empty, and
            // the output leaves those columns blank.
            row.coax = false;
            in.traps[i].inductance = o.traps[i].first * 1e-6;
            in.traps[i].capacitance = o.traps[i].second * 1e-12;
            in.traps[i].q = ForTrap(o.qs, i);
            row.frequency = ResonantFrequency(o.traps[i].first, o.traps[i].second) / 1000;
        }
        plan->traps.push_back(row);
    }
    // Only a vertical on radials sets trappedRadials, so this branch needs no test of the shape.
    if (in.trappedRadials) {
        // The radials' sections with the traps as the radiator's: wire and traps known now.
        PlanResult radial;
        TrappedRadialSections(&in, &radial);
        if (radial.status == PLAN_TOO_SHORT || radial.status == PLAN_TOO_LONG)
            return Fail("no trapped radial can reach the band %s MHz: its section would be %s",
                        Number(bands[radial.failedBand], 3).c_str(),
                        radial.status == PLAN_TOO_SHORT ? "shorter than zero"
                                                        : "longer than 0.45 wavelength");
        if (radial.status != PLAN_OK)
            return Fail("the trapped radials' sections do not settle for these bands and traps");
        // The same minimum as for the radiator's sections, at least 0.1 m or 72 wire radii by the
        // help text, so that every trap has wire on both sides.
        double shortest = NecShortestSection(in.wireRadius);
        for (int k = 0; k < n; ++k) {
            if (!(radial.sections[k] >= shortest))
                return Fail(
                    "no trapped radial can reach the band %s MHz: its section would be "
                    "%s %s long, shorter than the %s %s a section needs beside its traps",
                    Number(bands[k], 3).c_str(),
                    Number(radial.sections[k] * (o.metric ? 1.0 : FEET_PER_METRE), 3).c_str(),
                    o.metric ? "m" : "ft",
                    Number(shortest * (o.metric ? 1.0 : FEET_PER_METRE), 3).c_str(),
                    o.metric ? "m" : "ft");
            in.radialLengths[k] = radial.sections[k];
        }
    }

    // Given sections replace the solving: the model only says where each band resonates with them.
    if (!o.sections.empty()) {
        // As built: the sections given, largest band first as the bands are sorted.
        double perFoot = o.metric ? 1.0 : kMetresPerFoot;
        double given[PLAN_MAX_BANDS];
        double arm = 0;
        for (int i = 0; i < n; ++i) {
            given[i] = o.sections[i] * perFoot;
            arm += given[i];
        }
        if (o.endHeightText != nullptr) {
            if (!(in.height - endHeight <= arm))
                return Fail("the legs are shorter than the drop from the apex to the ends");
            // With given sections, the droop follows from the drop and the arm's length. An apex
            // at 10 m, ends at 4 m and a 12 m arm give asin(6 / 12), which is 30 degrees.
            in.droop = std::asin((in.height - endHeight) / arm);
        }
        AnalysePlan(&in, given, &plan->result);
        plan->built = true;
    } else if (o.endHeightText != nullptr) {
        // With an end height the droop is not fixed in advance, so the sections and the droop are
        // solved together.
        SolveInvertedV(&in, endHeight, &plan->result);
    } else {
        SolvePlan(&in, &plan->result);
    }
    const PlanResult& r = plan->result;
    // Any status but PLAN_OK ends the plan with 2 and the band that failed, where the planner
    // names one.
    switch (r.status) {
    case PLAN_OK:
        break;
    case PLAN_TOO_SHORT:
        return Fail("no section can reach the band %s MHz: its section would be shorter than "
                    "zero",
                    Number(bands[r.failedBand], 3).c_str());
    case PLAN_TOO_LONG:
        return Fail("no section can reach the band %s MHz: its section would be longer than "
                    "0.45 wavelength",
                    Number(bands[r.failedBand], 3).c_str());
    case PLAN_LEGS_TOO_SHORT:
        return Fail("the legs are shorter than the drop from the apex to the ends");
    default:
        return Fail("the sections do not settle for these bands and traps");
    }
    // nec2c stops at a segment below the ground, and a wire end at the ground is no antenna
    // this model knows.
    for (int k = 0; in.shape == PLAN_VERTICAL && in.radials > 0 && k < n; ++k) {
        // Checked for each radial set; the bound of 0.5 m is shown in feet for an imperial user.
        if (!(RadialTip(in, k) >= kLowestEnd))
            return Fail("the radials for %s MHz would come within %s %s of the ground (their "
                        "tips at %s %s)",
                        Number(in.bands[k] / 1e6, 3).c_str(),
                        Number(kLowestEnd * (o.metric ? 1.0 : FEET_PER_METRE), 2).c_str(),
                        o.metric ? "m" : "ft",
                        Number(RadialTip(in, k) * (o.metric ? 1.0 : FEET_PER_METRE), 2).c_str(),
                        o.metric ? "m" : "ft");
    }
    // Only over ground: in free space (height 0) the ends have no ground to come near.
    if (in.shape == PLAN_INVERTED_V && in.height > 0 && !(EndHeight(in, r) >= kLowestEnd))
        return Fail("the legs' ends would come within %s %s of the ground (at %s %s)",
                    Number(kLowestEnd * (o.metric ? 1.0 : FEET_PER_METRE), 2).c_str(),
                    o.metric ? "m" : "ft",
                    Number(EndHeight(in, r) * (o.metric ? 1.0 : FEET_PER_METRE), 2).c_str(),
                    o.metric ? "m" : "ft");
    // A trap needs wire on either side of it: a shorter section would be a trap on a trap.
    double perMetre = o.metric ? 1.0 : FEET_PER_METRE;
    const char* unit = o.metric ? "m" : "ft";
    // Depends on the wire's radius, so thicker wire needs a longer shortest section.
    double shortest = NecShortestSection(in.wireRadius);
    for (int i = 0; i < n; ++i) {
        // Sections as built get their own message, since nothing can be re-planned. Planned
        // sections get the message about the band, which names the next higher band when it is
        // likely too close.
        if (plan->built && !(r.sections[i] >= shortest))
            return Fail("section %d as built is %s %s long, shorter than the %s %s a section "
                        "needs beside its traps",
                        i + 1, Number(r.sections[i] * perMetre, 3).c_str(), unit,
                        Number(shortest * perMetre, 3).c_str(), unit);
        if (!(r.sections[i] >= shortest))
            return Fail("no section can reach the band %s MHz: its section would be %s %s long, "
                        "shorter than the %s %s a section needs beside its traps%s",
                        Number(bands[i], 3).c_str(), Number(r.sections[i] * perMetre, 3).c_str(),
                        unit, Number(shortest * perMetre, 3).c_str(), unit,
                        i > 0 ? (" (too close to " + Number(bands[i - 1], 3) + " MHz?)").c_str()
                              : "");
    }
    // Each further frequency starts with zeros; FigureAlso fills the model's figures, and
    // CheckWithNec fills NEC-2's later.
    for (double mhz : o.also)
        plan->also.push_back({mhz, 0, 0, 0, false, 0, 0, 0});
    FigureAlso(plan);
    return 0;
}

// Refines the plan's sections in NEC-2, and with a picture sweeps each band there; false,
// with the message, when NEC-2 cannot be run or does not settle.
bool CheckWithNec(Plan* plan, int density, bool sweep) {
    PlanInput& in = plan->input;
    PlanResult& r = plan->result;
    // The segmentation of the model; density multiplies its segments per wire.
    NecGrid grid = NecDefaultGrid(&in, density);
    // A working copy that RefineWithNec moves. It is copied back only when refinement succeeds, so
    // a failure leaves the plan's sections as the model gave them.
    double sections[PLAN_MAX_BANDS];
    for (int i = 0; i < in.bandCount; ++i)
        sections[i] = r.sections[i];
    std::string error;
    NecRefined refined;
    // Sections as built are measured, not moved.
    if (!RefineWithNec(&in, &r, grid, sections, 0.0002, plan->built ? 0 : 6, &refined, &error)) {
        Fail("NEC-2: %s", error.c_str());
        return false;
    }
    for (int i = 0; i < in.bandCount; ++i)
        r.sections[i] = sections[i];
    // The sections may have moved, so the model's further-frequency figures are worked out again
    // for the new lengths.
    FigureAlso(plan);
    plan->nec = true;
    plan->necRounds = refined.rounds;
    plan->necStats = refined.stats;
    for (int b = 0; b < in.bandCount; ++b) {
        const NecPoint& p = refined.atBand[b];
        // The SWR is taken at the band's own frequency from NEC-2's impedance there; the curve is
        // added below only when a picture is asked for.
        plan->necBands.push_back({refined.resonances[b], p.re, StandingWaveRatio(p.re, p.im), {}});
    }
    // Without a picture and without --also, no sweep is needed and nec2c runs no more.
    if (!sweep && plan->also.empty())
        return true;
    // Each band's sweep of +- 3 % for the picture, each further frequency's of +- 6 % for its
    // figures, side by side.
    std::vector<std::vector<double>> sweeps;
    // The band sweeps come first and the further frequencies' sweeps after them, in one list, so
    // points has them in the same order.
    for (int b = 0; sweep && b < in.bandCount; ++b)
        sweeps.push_back(Sweep(in.bands[b] / 1e6, 0.03));
    for (const AlsoFigures& a : plan->also)
        sweeps.push_back(Sweep(a.mhz, 0.06));
    std::vector<std::vector<NecPoint>> points;
    // Every sweep goes through one call, and the run counts are added to necStats.
    if (!RunNecPointTraps(&in, r.sections, grid, sweeps, &points, &error, &plan->necStats)) {
        Fail("NEC-2: %s", error.c_str());
        return false;
    }
    // A further frequency's resonance: the rise through zero nearest it in its sweep, then
    // once more from a point where the straight line between the two puts it.
    size_t first = sweep ? in.bandCount : 0;
    std::vector<std::vector<double>> steps;
    for (size_t a = 0; a < plan->also.size(); ++a) {
        AlsoFigures& also = plan->also[a];
        const std::vector<NecPoint>& swept = points[first + a];
        also.nec = true;
        also.necResonance = SweptResonance(swept, also.mhz);
        // kNecHalfPoints is the centre of the sweep, the further frequency itself.
        also.necRe = swept[kNecHalfPoints].re;
        also.necIm = swept[kNecHalfPoints].im;
        if (also.necResonance > 0)
            steps.push_back({also.necResonance});
    }
    std::vector<std::vector<NecPoint>> stepped;
    // Only further frequencies with a crossing get a second point; the run is skipped when none
    // has one.
    if (!steps.empty() &&
        !RunNecPointTraps(&in, r.sections, grid, steps, &stepped, &error, &plan->necStats)) {
        Fail("NEC-2: %s", error.c_str());
        return false;
    }
    for (size_t a = 0, k = 0; a < plan->also.size(); ++a) {
        AlsoFigures& also = plan->also[a];
        if (also.necResonance > 0) {
            // The interpolated point joins the copy of the sweep; sorting keeps the frequencies
            // rising, as SweptResonance needs, and the crossing nearest the first estimate is
            // interpolated again, now between closer points.
            std::vector<NecPoint> near = points[first + a];
            near.push_back(stepped[k++][0]);
            std::sort(near.begin(), near.end(),
                      [](const NecPoint& x, const NecPoint& y) { return x.mhz < y.mhz; });
            also.necResonance = SweptResonance(near, also.necResonance);
        }
    }
    // Only the band sweeps (points[0] to points[bandCount - 1]) become the picture's SWR curves.
    for (int b = 0; sweep && b < in.bandCount; ++b) {
        for (const NecPoint& p : points[b]) {
            plan->necBands[b].curve.mhz.push_back(p.mhz);
            plan->necBands[b].curve.swr.push_back(StandingWaveRatio(p.re, p.im));
        }
    }
    return true;
}

// The deck of the plan (refined, with --nec) at each band's frequency.
std::string NecDeckOfPlan(const Plan& plan, const Options& o) {
    // The deck is written at each band's own frequency, in MHz, with the plan's current sections,
    // which CheckWithNec has refined when --nec was given.
    std::vector<double> mhz;
    for (int b = 0; b < plan.input.bandCount; ++b)
        mhz.push_back(plan.input.bands[b] / 1e6);
    return NecDeckAt(&plan.input, plan.result.sections, NecDefaultGrid(&plan.input, o.necDensity),
                     mhz);
}

// The SVG picture of every band: the model's SWR, and NEC-2's beside it once checked.
std::string Picture(const Plan& plan, const Options& o) {
    // One panel per band: the model's SWR over the band's frequency +- 3 %, beside NEC-2's curve
    // and resonance when the plan was checked.
    const PlanInput& in = plan.input;
    std::vector<SwrPanel> panels;
    for (int b = 0; b < in.bandCount; ++b) {
        SwrPanel panel = {};
        panel.target = in.bands[b] / 1e6;
        panel.predicted = PredictedResonance(&in, &plan.result, plan.result.sections, b) / 1e6;
        for (int k = -kModelHalfPoints; k <= kModelHalfPoints; ++k) {
            // 121 points from 0.97 to 1.03 times the band's frequency; k = 60 gives 1.03 times it.
            double f = in.bands[b] * (1 + 0.03 * k / kModelHalfPoints);
            double re, im;
            FeedImpedance(&in, plan.result.sections, b, f, &re, &im);
            panel.model.mhz.push_back(f / 1e6);
            panel.model.swr.push_back(StandingWaveRatio(re, im));
        }
        if (plan.nec) {
            panel.nec = plan.necBands[b].curve;
            panel.necResonance = plan.necBands[b].resonance;
        }
        panels.push_back(panel);
    }
    std::string title = in.shape == PLAN_INVERTED_V ? "Trap inverted V for"
                        : in.shape == PLAN_VERTICAL ? "Trap vertical for"
                                                    : "Trap dipole for";
    // The bands are stored highest first, so walking them backwards puts the lowest first in the
    // title.
    for (int b = in.bandCount; b-- > 0;)
        title += std::string(b + 1 < in.bandCount ? ", " : " ") + Number(in.bands[b] / 1e6, 3);
    title += " MHz";
    if (!plan.traps.empty())
        title += plan.traps[0].coax ? ", coax traps" : ", lumped traps";
    // A vertical without radials is the ground-mounted one, which is planned over a perfect
    // ground.
    title += in.shape == PLAN_VERTICAL && in.radials == 0 ? ", on a perfect ground"
             : o.haveHeight                               ? ", over average ground"
                                                          : ", in free space";
    // The antenna's dimensions for the drawing, in metres, with the unit and factor for the
    // labels.
    AntennaSide side;
    for (int i = 0; i < in.bandCount; ++i)
        side.sections.push_back(plan.result.sections[i]);
    side.droop = in.droop;
    side.vertical = in.shape == PLAN_VERTICAL;
    for (int k = 0; k < in.bandCount && in.radials > 0; ++k)
        side.radialLengths.push_back(in.radialLengths[k]);
    side.radialDroop = in.radialDroop;
    side.trappedRadials = in.trappedRadials;
    side.height = in.height;
    side.unit = o.metric ? "m" : "ft";
    side.perMetre = o.metric ? 1.0 : FEET_PER_METRE;
    return PlanSvg(title, panels, &side);
}

// perMetre multiplies metres into the displayed unit; cutMetres is the size of one cut unit in
// metres (0.0254 for an inch, 0.01 for a cm), and results are divided by it.
struct Unit {
    double perMetre;  // lengths
    const char* name; // "ft" or "m"
    double cutMetres; // the unit of a cut
    const char* cut;  // "inch" or "cm"
};

// Why the model's feed resistance on a band is not shown: for people, and for --csv.
std::string DoubtText(int doubts, bool csv) {
    // Each doubt is one bit of the value from FeedDoubts; every bit that is set adds its reason,
    // in the order of this table.
    const struct {
        int bit;
        const char* text;
        const char* code;
    } reasons[] = {
        {PLAN_DOUBT_LOW, "under 0.1 wavelength above ground", "low"},
        {PLAN_DOUBT_HEAVY_LOADING, "a trap it passes through loads it heavily", "heavy_loading"},
        {PLAN_DOUBT_NO_FIGURE, "the model gives no resistance", "no_figure"},
        {PLAN_DOUBT_LOW_ENDS, "the legs' ends under 0.05 wavelength above ground", "low_ends"},
    };
    std::string text;
    for (const auto& r : reasons) {
        if (doubts & r.bit)
            text += std::string(text.empty() ? "" : csv ? ";" : "; ") + (csv ? r.code : r.text);
    }
    return text;
}

// kHz the resonance of band rises per unit cut from section; none where the model finds no
// resonance near the band (wire as built far from it).
std::string SensitivityText(const Plan& plan, int band, int section, const Unit& u,
                            const char* none = "none") {
    // Multiplying by the metres in one cut unit and dividing by 1000 turns the planner's figure
    // per metre into kHz per inch or per cm. A figure that is not finite means that no resonance
    // is near, and none is printed instead.
    double k = Sensitivity(&plan.input, &plan.result, band, section);
    return std::isfinite(k) ? Number(k * u.cutMetres / 1000, 3) : std::string(none);
}

// For sections as built: how much to cut from each (m; negative: to add) so that every
// band lands on its frequency, from NEC-2's resonances after --nec, else the model's. False
// when a band has no resonance near it.
bool BuiltCuts(const Plan& plan, double* cuts) {
    // Prefers NEC-2's resonances when the plan was checked, since those are the figures the
    // builder will meet. Any band without a resonance, 0 or below, leaves every cut unknown.
    const PlanInput& in = plan.input;
    double resonances[PLAN_MAX_BANDS];
    for (int b = 0; b < in.bandCount; ++b) {
        resonances[b] = plan.nec ? plan.necBands[b].resonance * 1e6
                                 : PredictedResonance(&in, &plan.result, plan.result.sections, b);
        if (!(resonances[b] > 0))
            return false;
    }
    return SectionCuts(&in, &plan.result, resonances, cuts);
}

void AppendCuts(const Plan& plan, const Unit& u, std::string& out) {
    double cuts[PLAN_MAX_BANDS];
    out += plan.nec ? "To reach the bands (from NEC-2's resonances):\n"
                    : "To reach the bands (from the model's resonances):\n";
    if (!BuiltCuts(plan, cuts)) {
        out += "  no cut can be given: a band has no resonance near it\n";
        return;
    }
    char line[200];
    // inch is the singular unit of the sensitivity heading; a cut is printed in inches.
    const char* name = strcmp(u.cut, "inch") == 0 ? "inches" : u.cut;
    for (int i = 0; i < plan.input.bandCount; ++i) {
        double cut = cuts[i];
        // A positive cut shortens the section and a negative one lengthens it; the percent is the
        // cut's size against the section's length. A 0.1 m cut from a 5 m section is 2 %.
        snprintf(line, sizeof line, "  section %d: %s %s %s (%s %%)\n", i + 1,
                 cut >= 0 ? "cut" : "add", Number(std::fabs(cut) / u.cutMetres, 2).c_str(), name,
                 Number(std::fabs(cut) / plan.result.sections[i] * 100, 2).c_str());
        out += line;
    }
}

// Writes the plan as tables separated by blank lines: sections, traps, bands, sensitivities, then
// the radials, the inverted V's shape, the cuts, NEC-2's bands and the further frequencies where
// they apply. Each table begins with its header row.
void AppendCsv(const Plan& plan, const Unit& u, std::string& out) {
    const PlanInput& in = plan.input;
    const PlanResult& r = plan.result;
    int n = in.bandCount;
    out += "section,length,from_feed\n";
    double from = 0;
    // from_feed is the running sum, where the section ends counted from the feed.
    for (int i = 0; i < n; ++i) {
        from += r.sections[i];
        out += std::to_string(i + 1) + "," + Number(r.sections[i] * u.perMetre, 3) + "," +
               Number(from * u.perMetre, 3) + "\n";
    }
    out += "\ntrap,frequency_mhz,turns,coil_length,cable_length,winding_uh,cable_pf,"
           "terminal_uh,terminal_pf\n";
    for (int i = 0; i + 1 < n; ++i) {
        const TrapRow& t = plan.traps[i];
        out += std::to_string(i + 1) + "," + Number(t.frequency, 3) + ",";
        if (t.coax)
            out += std::string(t.texts.turns) + "," + t.texts.coilLength + "," +
                   t.texts.cableLength + "," + t.texts.inductance + "," + t.texts.capacitance + ",";
        else
            out += ",,,,,";
        // The terminal values are in.traps', the L and C the planner uses, 4L and C/4 for a coax
        // trap.
        out += Number(in.traps[i].inductance * 1e6, 3) + "," +
               Number(in.traps[i].capacitance * 1e12, 2) + "\n";
    }
    // A band whose resistance the model cannot vouch for leaves it and the SWR empty and
    // says why in the last column.
    out += "\nband,target_mhz,predicted_mhz,resistance_ohm,swr,doubt\n";
    for (int b = 0; b < n; ++b) {
        double predicted = PredictedResonance(&in, &r, r.sections, b);
        double re, im;
        FeedImpedance(&in, r.sections, b, in.bands[b], &re, &im);
        int doubts = FeedDoubts(&in, r.sections, b);
        // With a doubt, the row ends predicted,,,reasons: resistance and SWR empty, and the reason
        // codes joined with ; in the doubt column. Without a doubt, the doubt column is empty.
        out += std::to_string(b + 1) + "," + Number(in.bands[b] / 1e6, 3) + "," +
               (predicted > 0 ? Number(predicted / 1e6, 3) : std::string()) + "," +
               (doubts ? std::string(",") + "," + DoubtText(doubts, true)
                       : Number(re, 1) + "," + Number(StandingWaveRatio(re, im), 2) + ",") +
               "\n";
    }
    out += "\nband,section,khz_per_unit\n";
    for (int b = 0; b < n; ++b) {
        // n by n rows: each band against each section, empty where there is no resonance near.
        for (int s = 0; s < n; ++s)
            out += std::to_string(b + 1) + "," + std::to_string(s + 1) + "," +
                   SensitivityText(plan, b, s, u, "") + "\n";
    }
    if (in.shape == PLAN_VERTICAL && in.radials > 0) {
        // The radials: a set for each band, their length and the height of their tips; or
        // the one set of trapped radials, a row for each of its sections from the hub
        // outwards, the height at the section's outer end.
        out += "\nradial_set,band_mhz,radials,length,tip_height\n";
        for (int k = 0; k < n; ++k) {
            // Trapped radials are one set, so every row names set 1, and each row is one of its
            // sections.
            out += std::to_string(in.trappedRadials ? 1 : k + 1) + "," +
                   Number(in.bands[k] / 1e6, 3) + "," + std::to_string(in.radials) + ",";
            out += Number(in.radialLengths[k] * u.perMetre, 3);
            out += ",";
            out += Number(RadialTip(in, k) * u.perMetre, 3);
            out += "\n";
        }
    }
    if (in.shape == PLAN_INVERTED_V) {
        // The inverted V's shape: degrees, and heights over the ground (the ends' below the
        // apex, negative, in free space).
        out += "\nshape,apex_angle,leg_droop,apex_height,end_height\n";
        // The droop is in radians; the apex angle is 180 less twice the droop, so 30 degrees gives
        // 120.
        double droop = in.droop * 180 / kPi;
        out += "inverted-v," + Number(180 - 2 * droop, 3) + "," + Number(droop, 3) + ",";
        out += Number(in.height * u.perMetre, 3) + "," + Number(EndHeight(in, r) * u.perMetre, 3);
        out += "\n";
    }
    double cuts[PLAN_MAX_BANDS];
    // Only sections as built have cuts; the table is left out when a band has no resonance near
    // it.
    if (plan.built && BuiltCuts(plan, cuts)) {
        // What to cut from each section as built, in inches or cm; negative: to add.
        out += "\nsection,cut\n";
        for (int i = 0; i < in.bandCount; ++i)
            out += std::to_string(i + 1) + "," + Number(cuts[i] / u.cutMetres, 2) + "\n";
    }
    if (plan.nec) {
        out += "\nband,nec_mhz,nec_resistance_ohm,nec_swr\n";
        for (int b = 0; b < n; ++b) {
            const NecBand& nb = plan.necBands[b];
            out += std::to_string(b + 1) + "," + Number(nb.resonance, 3) + "," +
                   Number(nb.resistance, 1) + "," + Number(nb.swr, 2) + "\n";
        }
    }
    if (!plan.also.empty()) {
        // The further frequencies: the model's figures, and NEC-2's after --nec; a
        // resonance left empty where there is none near.
        out += plan.nec ? "\nalso_mhz,predicted_mhz,resistance_ohm,reactance_ohm,swr,nec_mhz,"
                          "nec_resistance_ohm,nec_reactance_ohm,nec_swr\n"
                        : "\nalso_mhz,predicted_mhz,resistance_ohm,reactance_ohm,swr\n";
        // Adds a leading comma, the resonance (empty when 0), the resistance, the reactance and
        // the SWR, so one lambda serves both the model's columns and NEC-2's.
        auto figures = [&out](double resonance, double re, double im) {
            out += ",";
            if (resonance > 0)
                out += Number(resonance, 3);
            for (double value : {re, im}) {
                out += ',';
                out += Number(value, 1);
            }
            out += ',';
            out += Number(StandingWaveRatio(re, im), 2);
        };
        for (const AlsoFigures& a : plan.also) {
            out += Number(a.mhz, 3);
            figures(a.resonance, a.re, a.im);
            if (plan.nec)
                figures(a.necResonance, a.necRe, a.necIm);
            out += "\n";
        }
    }
}

// An impedance as R +jX or R -jX (Ohm).
std::string Impedance(double re, double im) {
    // The sign goes before the j and the magnitude after it, so a reactance of -12.4 Ohm reads
    // -j12.4.
    return Number(re, 1) + (im < 0 ? " -j" : " +j") + Number(std::fabs(im), 1);
}

// One further frequency's line after lead: its resonance (or that there is none within within
// percent), feed impedance and SWR.
std::string AlsoLine(const char* lead, double mhz, double resonance, double re, double im,
                     const char* within) {
    // A resonance of 0 or below means that none was found within the percent the caller passes (10
    // for the model, 6 for NEC-2's sweep).
    std::string text = lead + Number(mhz, 3) + " MHz: ";
    text += resonance > 0 ? "resonance " + Number(resonance, 3) + " MHz"
                          : std::string("no resonance within ") + within + " % of it";
    // Without finite figures, no impedance or SWR is shown, rather than inf or nan.
    bool finite = std::isfinite(re) && std::isfinite(im);
    text += finite ? ", feed impedance " + Impedance(re, im) + " Ohm, SWR " +
                         Number(StandingWaveRatio(re, im), 2)
                   : ", no feed impedance";
    return text + "\n";
}

// Writes the plan for people: the shape, the traps, the sections, each band's resonance and feed,
// the further frequencies, NEC-2's figures, the cuts, the sensitivities, the traps' stress and a
// trimming order, each part only where it applies.
void AppendText(const Plan& plan, const Options& o, const Unit& u, std::string& out) {
    const PlanInput& in = plan.input;
    const PlanResult& r = plan.result;
    int n = in.bandCount;
    const char* inch = o.metric ? "cm" : "inches";
    // Sized for the longest line, which carries up to ten formatted numbers plus its words.
    char line[10 * NUMBER_TEXT_SIZE + 200];
    // Of the three vertical headings, at most one applies: ground-mounted (no radials), one
    // trapped set, or a set per band.
    if (in.shape == PLAN_VERTICAL && in.radials == 0)
        out += "Shape: vertical, ground-mounted over a perfect ground (buried radials cannot be "
               "modelled in NEC-2; a perfect ground stands for them); the sections run up from "
               "the feed\n";
    if (in.shape == PLAN_VERTICAL && in.radials > 0 && in.trappedRadials) {
        snprintf(line, sizeof line,
                 "Shape: vertical on radials, the hub %s %s up; one set of %d radials, %s "
                 "degrees below the horizontal, each trapped as the radiator (the same traps "
                 "between its sections), from the hub outwards:\n",
                 Number(in.height * u.perMetre, 2).c_str(), u.name, in.radials,
                 Number(in.radialDroop * 180 / kPi, 1).c_str());
        out += line;
        double along = 0;
        for (int k = 0; k < n; ++k) {
            along += in.radialLengths[k];
            snprintf(line, sizeof line,
                     "  radial section %d for %s MHz: %s %s, ending %s %s from the hub, %s %s "
                     "up\n",
                     k + 1, Number(in.bands[k] / 1e6, 3).c_str(),
                     Number(in.radialLengths[k] * u.perMetre, 3).c_str(), u.name,
                     Number(along * u.perMetre, 3).c_str(), u.name,
                     Number(RadialTip(in, k) * u.perMetre, 2).c_str(), u.name);
            out += line;
        }
    }
    if (in.shape == PLAN_VERTICAL && in.radials > 0 && !in.trappedRadials) {
        snprintf(line, sizeof line,
                 "Shape: vertical on radials, the hub %s %s up; a set of %d radials for each "
                 "band, %s degrees below the horizontal, all joined at the hub:\n",
                 Number(in.height * u.perMetre, 2).c_str(), u.name, in.radials,
                 Number(in.radialDroop * 180 / kPi, 1).c_str());
        out += line;
        for (int k = 0; k < n; ++k) {
            snprintf(line, sizeof line,
                     "  set %d for %s MHz: %d radials %s %s long, tips %s %s up\n", k + 1,
                     Number(in.bands[k] / 1e6, 3).c_str(), in.radials,
                     Number(in.radialLengths[k] * u.perMetre, 3).c_str(), u.name,
                     Number(RadialTip(in, k) * u.perMetre, 2).c_str(), u.name);
            out += line;
        }
    }
    if (in.shape == PLAN_INVERTED_V) {
        double droop = in.droop * 180 / kPi;
        snprintf(line, sizeof line,
                 "Shape: inverted V, apex angle %s degrees, each leg %s degrees below the "
                 "horizontal; ",
                 Number(180 - 2 * droop, 1).c_str(), Number(droop, 1).c_str());
        out += line;
        double end = EndHeight(in, r);
        if (in.height > 0)
            snprintf(line, sizeof line, "apex %s %s, ends %s %s above the ground\n",
                     Number(in.height * u.perMetre, 2).c_str(), u.name,
                     Number(end * u.perMetre, 2).c_str(), u.name);
        else
            snprintf(line, sizeof line, "ends %s %s below the apex\n",
                     Number((in.height - end) * u.perMetre, 2).c_str(), u.name);
        out += line;
    }
    if (n > 1) {
        // Every trap is of one kind, since --trap and --coax-trap exclude each other, so the first
        // trap decides the heading.
        out += plan.traps[0].coax ? "Traps (coax; the terminals see 4L and C/4):\n"
                                  : "Traps (lumped):\n";
        for (int i = 0; i + 1 < n; ++i) {
            const TrapRow& t = plan.traps[i];
            snprintf(line, sizeof line, "  trap %d: %s MHz", i + 1, Number(t.frequency, 3).c_str());
            out += line;
            if (t.coax) {
                snprintf(line, sizeof line,
                         ", %s turns, coil %s %s, cable %s %s, winding %s uH, cable %s pF",
                         t.texts.turns, t.texts.coilLength, inch, t.texts.cableLength, inch,
                         t.texts.inductance, t.texts.capacitance);
                out += line;
            }
            snprintf(line, sizeof line, ", terminals %s uH and %s pF\n",
                     Number(in.traps[i].inductance * 1e6, 3).c_str(),
                     Number(in.traps[i].capacitance * 1e12, 2).c_str());
            out += line;
        }
    }
    const char* which = in.shape == PLAN_VERTICAL ? "the radiator, from the feed upwards"
                                                  : "each arm, from the feed outwards";
    snprintf(line, sizeof line, "Sections (%s%s):\n", which,
             plan.built ? "; as built"
             : plan.nec ? "; refined with NEC-2"
                        : "");
    out += line;
    double from = 0;
    for (int i = 0; i < n; ++i) {
        from += r.sections[i];
        snprintf(line, sizeof line, "  section %d: %s %s, ending %s %s from the feed\n", i + 1,
                 Number(r.sections[i] * u.perMetre, 3).c_str(), u.name,
                 Number(from * u.perMetre, 3).c_str(), u.name);
        out += line;
    }
    // When NEC-2 figures follow, the heading says that these are the model's.
    out += plan.nec ? "Bands (the model):\n" : "Bands:\n";
    for (int b = 0; b < n; ++b) {
        double predicted = PredictedResonance(&in, &r, r.sections, b);
        double re, im;
        FeedImpedance(&in, r.sections, b, in.bands[b], &re, &im);
        // The model gives 0 when there is no resonance within 10 % of the band.
        snprintf(line, sizeof line, "  band %d: %s MHz, %s, ", b + 1,
                 Number(in.bands[b] / 1e6, 3).c_str(),
                 predicted > 0 ? ("resonance " + Number(predicted / 1e6, 3) + " MHz").c_str()
                               : "no resonance within 10 % of it");
        out += line;
        int doubts = FeedDoubts(&in, r.sections, b);
        // Any doubt hides both the resistance and the SWR, since the SWR is worked out from the
        // same impedance.
        if (doubts)
            out +=
                "feed resistance and SWR not trustworthy here (" + DoubtText(doubts, false) + ")\n";
        else
            out += "feed resistance " + Number(re, 1) + " Ohm, SWR " +
                   Number(StandingWaveRatio(re, im), 2) + "\n";
    }
    if (!plan.also.empty()) {
        out += plan.nec ? "Further frequencies (the model):\n" : "Further frequencies:\n";
        for (const AlsoFigures& a : plan.also)
            out += AlsoLine("  ", a.mhz, a.resonance, a.re, a.im, "10");
    }
    // Sections as built are only measured in NEC-2, so the heading has no refinement rounds for
    // them.
    if (plan.nec) {
        if (plan.built)
            snprintf(line, sizeof line,
                     "NEC-2 (nec2c; the sections as built, %d frequencies in %d runs, up to %d at "
                     "once):\n",
                     plan.necStats.frequencies, plan.necStats.runs, plan.necStats.mostAtOnce);
        else
            snprintf(line, sizeof line,
                     "NEC-2 (nec2c; the sections refined in %d round%s, %d frequencies in %d "
                     "runs, up to %d at once):\n",
                     plan.necRounds, plan.necRounds == 1 ? "" : "s", plan.necStats.frequencies,
                     plan.necStats.runs, plan.necStats.mostAtOnce);
        out += line;
        for (int b = 0; b < n; ++b) {
            const NecBand& nb = plan.necBands[b];
            snprintf(line, sizeof line,
                     "  band %d: %s MHz, resonance %s MHz, feed resistance %s Ohm, SWR %s\n", b + 1,
                     Number(in.bands[b] / 1e6, 3).c_str(), Number(nb.resonance, 3).c_str(),
                     Number(nb.resistance, 1).c_str(), Number(nb.swr, 2).c_str());
            out += line;
        }
        for (const AlsoFigures& a : plan.also)
            out += AlsoLine("  also ", a.mhz, a.necResonance, a.necRe, a.necIm, "6");
    }
    if (plan.built)
        AppendCuts(plan, u, out);
    // The heading's unit and SensitivityText's scaling both come from u, so the numbers match it.
    snprintf(line, sizeof line, "Sensitivity (kHz the resonance rises per %s cut):\n", u.cut);
    out += line;
    for (int b = 0; b < n; ++b) {
        snprintf(line, sizeof line, "  band %d:", b + 1);
        out += line;
        for (int s = 0; s < n; ++s) {
            snprintf(line, sizeof line, " section %d %s%s", s + 1,
                     SensitivityText(plan, b, s, u).c_str(), s + 1 < n ? "," : "\n");
            out += line;
        }
    }
    if (n > 1) {
        snprintf(line, sizeof line, "Traps at %s W (RMS voltage, dissipation):\n",
                 Number(o.power, 0).c_str());
        out += line;
        for (int b = 0; b < n; ++b) {
            snprintf(line, sizeof line, "  band %d:", b + 1);
            out += line;
            for (int t = 0; t + 1 < n; ++t) {
                double v, p;
                // The RMS voltage across trap t and the power it dissipates on band b at the given
                // power.
                TrapStress(&in, &r, b, t, o.power, &v, &p);
                snprintf(line, sizeof line, " trap %d %s V %s W%s", t + 1, Number(v, 0).c_str(),
                         Number(p, 2).c_str(), t + 2 < n ? "," : "\n");
                out += line;
            }
        }
    }
    // The traps come first, since each one alone sets its frequency; then the sections from the
    // feed outwards, because cutting a section raises the bands beyond it as well.
    out += "Trimming order:\n";
    int step = 1;
    if (n > 1) {
        snprintf(line, sizeof line, "  %d. each trap alone to its frequency (", step++);
        out += line;
        for (int t = 0; t + 1 < n; ++t)
            out += "trap " + std::to_string(t + 1) + " " + Number(plan.traps[t].frequency, 3) +
                   " MHz" + (t + 2 < n ? ", " : "; ");
        out += "a trap tuned to its band sets that band more than its wire does)\n";
    }
    for (int s = 0; s < n; ++s) {
        snprintf(line, sizeof line, "  %d. section %d for band %d (%s MHz)%s\n", step++, s + 1,
                 s + 1, Number(in.bands[s] / 1e6, 3).c_str(),
                 s + 1 < n ? "; a cut here also raises the lower bands" : "");
        out += line;
    }
}

// Writes out whole; false, with the message, when it cannot be.
bool Write(const std::string& out) {
    // Reset so that a failure without errno shows EIO instead of a stale error.
    errno = 0;
    if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0 ||
        ferror(stdout)) {
        fprintf(stderr, "trapplan: cannot write the plan: %s\n", strerror(errno ? errno : EIO));
        return false;
    }
    return true;
}

// Writes a file (what: "the picture") to name whole; false, with the message, when it
// cannot be.
bool WriteWhole(const char* what, const char* name, const std::string& svg) {
    // Opened in binary mode, so the bytes are written as they are, with no change to the line ends
    // on Windows.
    FILE* file = fopen(name, "wb");
    bool ok = file != nullptr && fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    // Saved before fclose can change errno, so that the message names the first failure.
    int saved = errno;
    // A failing fclose counts only when the write itself went well; otherwise the write's error is
    // the one reported.
    if (file != nullptr && fclose(file) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok)
        fprintf(stderr, "trapplan: cannot write %s %s: %s\n", what, Shown(name).c_str(),
                strerror(saved ? saved : EIO));
    return ok;
}

// Reads the options, checks for nec2c before any planning, makes the plan, refines it in NEC-2
// when asked, prints warnings on standard error, then writes the report, the picture and the deck
// in that order. The first failure decides the status.
int Run(int argc, char** argv) {
    Options o;
    bool done;
    int status = ReadOptions(argc, argv, &o, &done);
    if (status != 0 || done)
        return status;
    // The comma gives status 3 rather than Fail's 2, as the help text gives for a missing nec2c.
    if (o.nec && !NecAvailable())
        return Fail("--nec needs nec2c, the NEC-2 program, on the PATH: %s", kNecInstall), 3;
    Plan plan;
    status = MakePlan(o, &plan);
    if (status != 0)
        return status;
    // CheckWithNec has already printed the message; 3 is NEC-2's status.
    if (o.nec && !CheckWithNec(&plan, o.necDensity, o.svg != nullptr))
        return 3;
    // The lowest band is the last after the descending sort, so this is the longest wavelength:
    // 3.5 MHz gives about 85.7 m, and 0.1 of it is about 8.6 m.
    double lowestWave = PLAN_LIGHT_SPEED / plan.input.bands[plan.input.bandCount - 1];
    // Only without --nec, since NEC-2 models the coupling between the sets itself.
    if (plan.input.shape == PLAN_VERTICAL && plan.input.radials > 0 && !plan.input.trappedRadials &&
        plan.input.bandCount >= 3 && !o.nec)
        fprintf(stderr,
                "trapplan: warning: %d radial sets couple with each other more than the "
                "model holds: a band may be 1.5 %% off; check with --nec\n",
                plan.input.bandCount);
    // The inverted V's ends are compared with 0.05 of the longest wavelength, where the model's
    // ground is least exact.
    if (plan.input.shape == PLAN_INVERTED_V && o.haveHeight &&
        EndHeight(plan.input, plan.result) < 0.05 * lowestWave)
        fprintf(stderr,
                "trapplan: warning: the legs' ends hang under 0.05 wavelength above the ground "
                "on %s MHz: the ground near them is only roughly modelled; check with --nec\n",
                Number(plan.input.bands[plan.input.bandCount - 1] / 1e6, 3).c_str());
    if (o.haveHeight) {
        double lowest = lowestWave;
        // A height under 0.1 wavelength on the lowest band is planned all the same, with the
        // warning.
        if (plan.input.height < 0.1 * lowest)
            fprintf(stderr,
                    "trapplan: warning: the height is under 0.1 wavelength on %s MHz: the "
                    "ground's effect there is only roughly modelled\n",
                    Number(plan.input.bands[plan.input.bandCount - 1] / 1e6, 3).c_str());
    }
    // Imperial shows lengths in feet and cuts in inches, metric in metres and cm.
    Unit u = o.metric ? Unit{1.0, "m", 0.01, "cm"} : Unit{FEET_PER_METRE, "ft", 0.0254, "inch"};
    std::string out;
    if (o.csv)
        AppendCsv(plan, u, out);
    else
        AppendText(plan, o, u, out);
    // The whole report is built in memory first, so it is written in one call and a failure is
    // caught at once.
    if (!Write(out))
        return 1;
    // The picture is made only once the report has been written; the deck follows in the same way.
    if (o.svg != nullptr && !WriteWhole("the picture", o.svg, Picture(plan, o)))
        return 1;
    if (o.necDeck != nullptr && !WriteWhole("the NEC-2 deck", o.necDeck, NecDeckOfPlan(plan, o)))
        return 1;
    return 0;
}

} // namespace

// The status of Run stands unless standard output fails at the end, which makes the status 1.
int main(int argc, char** argv) {
    int status = Run(argc, argv);
    // What has been printed must have arrived: a full disk or a closed output is an error.
    errno = 0;
    // EBADF from fclose means standard output was closed from the start and had nothing to carry,
    // which is not an error. The message is printed only when Run succeeded, since otherwise a
    // reason has already been given.
    if (fflush(stdout) != 0 || (fclose(stdout) != 0 && errno != EBADF)) {
        if (status == 0)
            fprintf(stderr, "trapplan: cannot write the plan: %s\n", strerror(errno ? errno : EIO));
        return 1;
    }
    return status;
}

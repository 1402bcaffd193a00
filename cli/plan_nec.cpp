#include "cli/plan_nec.h"

#include "cli/nec_process.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <direct.h>
#include <process.h>
#endif

#include <algorithm>
#include <cmath>

namespace {

const double kLightMhz = PLAN_LIGHT_SPEED / 1e6; // m * MHz

#ifdef _WIN32
const char kPathSeparator = ';';
const char kProgramFile[] = NEC_PROGRAM ".exe";
#else
const char kPathSeparator = ':';
const char kProgramFile[] = NEC_PROGRAM;
#endif

// The segment ends along one arm, from the middle of the feed segment outwards, and for each
// trap the index of its segment (segment i runs from ends[i] to ends[i + 1]).
void Segments(const PlanInput* input, const double* sections, std::vector<double>* ends,
              std::vector<size_t>* trapSegments) {
    int n = input->bandCount;
    double longest = kLightMhz / (input->bands[0] / 1e6) / 60;
    const double half = NEC_TRAP_SEGMENT / 2;
    // The pieces of fixed length: half the feed segment, then each trap centred on its place.
    std::vector<std::pair<double, double>> fixed = {{0.0, half}};
    double place = 0, total = 0;
    for (int i = 0; i < n; ++i)
        total += sections[i];
    for (int i = 0; i + 1 < n; ++i) {
        place += sections[i];
        fixed.push_back({place - half, place + half});
    }
    ends->assign(1, 0.0);
    trapSegments->clear();
    for (size_t i = 0; i < fixed.size(); ++i) {
        if (i > 0)
            trapSegments->push_back(ends->size() - 1);
        ends->push_back(fixed[i].second);
        double from = fixed[i].second;
        double to = i + 1 < fixed.size() ? fixed[i + 1].first : total;
        // Segments grow by half again from each end of the gap up to the longest, and the
        // middle is shared out evenly.
        std::vector<double> grown;
        double size = NEC_TRAP_SEGMENT, rest = to - from;
        while (true) {
            size = std::min(size * 1.5, longest);
            if (rest < 4 * size || size >= longest)
                break;
            grown.push_back(size);
            rest -= 2 * size;
        }
        int middle = std::max(1, (int)std::ceil(rest / longest - 1e-9));
        double at = from;
        for (double s : grown)
            ends->push_back(at += s);
        for (int k = 1; k <= middle; ++k)
            ends->push_back(at + rest * k / middle);
        at += rest;
        for (size_t k = grown.size(); k-- > 0;)
            ends->push_back(at += grown[k]);
        ends->back() = to;
    }
}

std::string Fixed(double value, int decimals) {
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Exponent(double value) {
    char text[64];
    snprintf(text, sizeof text, "%.6E", value);
    return text;
}

bool Executable(const std::string& file) {
#ifdef _WIN32
    (void)file;
    return true; // a program is known by its name there
#else
    return access(file.c_str(), X_OK) == 0;
#endif
}

std::string ProgramPath() {
    const char* path = getenv("PATH");
    if (path == nullptr)
        return "";
    std::string all(path);
    size_t start = 0;
    while (start <= all.size()) {
        size_t stop = all.find(kPathSeparator, start);
        if (stop == std::string::npos)
            stop = all.size();
        std::string file = stop > start ? all.substr(start, stop - start) : ".";
        file += '/';
        file += kProgramFile;
        struct stat info;
        if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && Executable(file))
            return file;
        start = stop + 1;
    }
    return "";
}

// A folder of our own for the deck and the output; empty when none can be made.
std::string MakeWorkFolder() {
#ifdef _WIN32
    const char* base = getenv("TEMP");
    std::string root = base != nullptr ? base : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string dir =
            root + "\\trapplan-" + std::to_string(_getpid()) + "-" + std::to_string(rand());
        if (_mkdir(dir.c_str()) == 0)
            return dir;
    }
    return "";
#else
    const char* base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/trapplan-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) != nullptr ? name.data() : "";
#endif
}

bool WriteFile(const std::string& name, const std::string& text) {
    FILE* file = fopen(name.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && ok;
}

// The two neighbouring points of a sweep between which the reactance rises through zero,
// the rise nearest target (MHz) by linear interpolation; false when there is none.
bool Bracket(const std::vector<NecPoint>& points, double target, NecPoint* below, NecPoint* above) {
    bool found = false;
    double best = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const NecPoint& a = points[i];
        const NecPoint& b = points[i + 1];
        if (!(a.im <= 0 && b.im > 0))
            continue;
        double f = a.mhz - a.im * (b.mhz - a.mhz) / (b.im - a.im);
        if (!found || std::fabs(f - target) < std::fabs(best - target)) {
            best = f;
            *below = a;
            *above = b;
            found = true;
        }
    }
    return found;
}

} // namespace

bool NecAvailable() {
    return !ProgramPath().empty();
}

std::string NecDeck(const PlanInput* input, const double* sections, double firstMhz, double stepMhz,
                    int count) {
    std::vector<double> ends;
    std::vector<size_t> trapSegments;
    Segments(input, sections, &ends, &trapSegments);
    bool ground = input->height > 0;
    double z = ground ? input->height : 0.0;
    std::string radius = Exponent(input->wireRadius);
    std::string deck = "CM trapplan: a trap dipole along y, fed in the middle\nCE\n";
    auto wire = [&](int tag, double y1, double y2) {
        deck += "GW " + std::to_string(tag) + " 1 0 " + Fixed(y1, 6) + " " + Fixed(z, 6) + " 0 " +
                Fixed(y2, 6) + " " + Fixed(z, 6) + " " + radius + "\n";
    };
    wire(1, -ends[1], ends[1]);
    std::string loads;
    int tag = 2;
    for (int side = 1; side >= -1; side -= 2) {
        for (size_t i = 1; i + 1 < ends.size(); ++i) {
            wire(tag, side * ends[i], side * ends[i + 1]);
            auto at = std::find(trapSegments.begin(), trapSegments.end(), i);
            if (at != trapSegments.end()) {
                const PlanTrap& trap = input->traps[at - trapSegments.begin()];
                double w0 = 1 / std::sqrt(trap.inductance * trap.capacitance);
                loads += "LD 1 " + std::to_string(tag) + " 1 1 " +
                         Exponent(trap.q * w0 * trap.inductance) + " " + Exponent(trap.inductance) +
                         " " + Exponent(trap.capacitance) + "\n";
            }
            ++tag;
        }
    }
    deck += ground ? "GE 1\nGN 2 0 0 0 " + Fixed(PLAN_GROUND_PERMITTIVITY, 3) + " " +
                         Fixed(PLAN_GROUND_CONDUCTIVITY, 6) + "\n"
                   : "GE 0\n";
    deck += "LD 5 0 0 0 5.8E7\n" + loads;
    deck += "EX 0 1 1 0 1 0\nPT -1\n";
    deck += "FR 0 " + std::to_string(count) + " 0 0 " + Fixed(firstMhz, 6) + " " +
            Fixed(stepMhz, 6) + "\nXQ\nEN\n";
    return deck;
}

void StartNecOutput(NecOutput* output) {
    output->points.clear();
    output->mhz = NAN;
    output->rowIn = 0;
    output->notANumber = false;
    output->badMhz = NAN;
}

void ReadNecLine(NecOutput* output, const char* line) {
    const char* key = strstr(line, "FREQUENCY :");
    if (key != nullptr) {
        output->mhz = strtod(key + 11, nullptr);
        output->rowIn = 0;
        if (!std::isfinite(output->mhz) && !output->notANumber) {
            output->notANumber = true;
            output->badMhz = output->mhz;
        }
        return;
    }
    if (strstr(line, "ANTENNA INPUT PARAMETERS") != nullptr) {
        // Two heading lines, then the source's row.
        output->rowIn = 3;
        return;
    }
    if (output->rowIn == 0 || --output->rowIn > 0)
        return;
    // Tag, segment, voltage (2), current (2), impedance (2).
    double v[8];
    if (sscanf(line, "%lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
               &v[6], &v[7]) != 8 ||
        !std::isfinite(output->mhz))
        return;
    if (!std::isfinite(v[6]) || !std::isfinite(v[7])) {
        if (!output->notANumber) {
            output->notANumber = true;
            output->badMhz = output->mhz;
        }
        return;
    }
    output->points.push_back({output->mhz, v[6], v[7]});
}

std::vector<NecPoint> ReadNecOutput(const std::string& text) {
    NecOutput output;
    StartNecOutput(&output);
    size_t at = 0;
    while (at < text.size()) {
        size_t stop = text.find('\n', at);
        if (stop == std::string::npos)
            stop = text.size();
        ReadNecLine(&output, text.substr(at, stop - at).c_str());
        at = stop + 1;
    }
    return output.points;
}

int NecSegmentCount(const std::string& deck) {
    int count = 0;
    for (size_t at = 0; (at = deck.find("GW ", at)) != std::string::npos; at += 3) {
        if (at == 0 || deck[at - 1] == '\n')
            ++count;
    }
    return count;
}

namespace {

// Reads nec2c's output file a line at a time into output; false, with the reason, when it
// cannot be read or is longer than limit bytes. A line longer than the buffer is read in
// pieces, which no row of nec2c's is.
bool ReadNecFile(const std::string& name, unsigned long long limit, NecOutput* output,
                 std::string* error) {
    FILE* file = fopen(name.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot read " NEC_PROGRAM "'s output " + name + ": " + strerror(errno);
        return false;
    }
    char line[512];
    unsigned long long total = 0;
    bool ok = true;
    while (fgets(line, sizeof line, file) != nullptr) {
        total += strlen(line);
        if (total > limit) {
            *error = NEC_PROGRAM "'s output grew past " + std::to_string(limit >> 20) + " MB";
            ok = false;
            break;
        }
        ReadNecLine(output, line);
    }
    if (ok && ferror(file)) {
        *error = "cannot read " NEC_PROGRAM "'s output " + name + ": " + strerror(errno);
        ok = false;
    }
    fclose(file);
    return ok;
}

// The sweep of a deck's FR card: how many frequencies, from which, in which steps (MHz).
bool DeckSweep(const std::string& deck, int* count, double* first, double* step) {
    size_t at = deck.find("\nFR ");
    int type, zero1, zero2;
    return at != std::string::npos && sscanf(deck.c_str() + at + 4, "%d %d %d %d %lf %lf", &type,
                                             count, &zero1, &zero2, first, step) == 6;
}

NecLimits Limits() {
    NecLimits limits = {NEC_SECONDS, NEC_MEMORY_BYTES, NEC_OUTPUT_BYTES};
    // A shorter time for the tests' stand-ins that never end.
    const char* seconds = getenv("TRAPPLAN_NEC_SECONDS");
    if (seconds != nullptr) {
        char* end = nullptr;
        double value = strtod(seconds, &end);
        if (end != seconds && *end == '\0' && value > 0 && value <= NEC_SECONDS)
            limits.seconds = value;
    }
    return limits;
}

// Whether the points are the sweep's frequencies, every one.
bool WholeSweep(const std::vector<NecPoint>& points, int count, double first, double step,
                std::string* error) {
    if ((int)points.size() != count) {
        *error = NEC_PROGRAM "'s output ends after " + std::to_string(points.size()) + " of " +
                 std::to_string(count) + " frequencies";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        double want = first + i * step;
        // nec2c prints the frequency with five figures.
        if (!(std::fabs(points[i].mhz - want) <= want * 1e-4)) {
            *error = NEC_PROGRAM " answered for " + Fixed(points[i].mhz, 4) + " MHz, not " +
                     Fixed(want, 4) + " MHz";
            return false;
        }
    }
    return true;
}

} // namespace

bool RunNec(const std::string& deck, std::vector<NecPoint>* points, std::string* error) {
    int segments = NecSegmentCount(deck);
    if (segments > NEC_MAX_SEGMENTS) {
        *error = "the model would have " + std::to_string(segments) + " segments, more than the " +
                 std::to_string(NEC_MAX_SEGMENTS) + " that " NEC_PROGRAM " is given";
        return false;
    }
    std::string program = ProgramPath();
    if (program.empty()) {
        *error = NEC_PROGRAM " is not on the PATH (Debian package " NEC_PROGRAM ")";
        return false;
    }
    int count = 0;
    double first = 0, step = 0;
    if (!DeckSweep(deck, &count, &first, &step)) {
        *error = "the NEC-2 deck has no sweep";
        return false;
    }
    NecLimits limits = Limits();
    // From here until the files are removed, a stop waits: it ends trapplan only after.
    HeldStops held;
    HoldStops(&held);
    int stop = 0;
    std::string dir = MakeWorkFolder();
    if (dir.empty()) {
        *error = std::string("cannot make a folder for the NEC-2 deck: ") + strerror(errno);
        ReleaseStops(&held, 0);
        return false;
    }
    std::string in = dir + "/plan.nec", out = dir + "/plan.out";
    bool ok = WriteFile(in, deck);
    if (!ok)
        *error = "cannot write the NEC-2 deck " + in + ": " + strerror(errno);
    ok = ok && RunBounded(&held, program, in, out, limits, &stop, error);
    NecOutput output;
    StartNecOutput(&output);
    ok = ok && ReadNecFile(out, limits.outputBytes, &output, error);
    remove(in.c_str());
    remove(out.c_str());
    rmdir(dir.c_str());
    ReleaseStops(&held, stop);
    if (!ok)
        return false;
    if (output.notANumber) {
        *error = NEC_PROGRAM " gave a feed impedance that is not a number" +
                 (std::isfinite(output.badMhz) ? " at " + Fixed(output.badMhz, 4) + " MHz"
                                               : std::string());
        return false;
    }
    *points = output.points;
    if (points->empty()) {
        *error = NEC_PROGRAM " gave no feed impedance";
        return false;
    }
    return WholeSweep(*points, count, first, step, error);
}

bool NecResonance(const PlanInput* input, const double* sections, int band, double* mhz,
                  double* resistance, std::string* error) {
    double target = input->bands[band] / 1e6;
    *mhz = 0;
    // A sweep over 4 % either side finds the rise; single frequencies then close in on it
    // (regula falsi, the Illinois way: a side kept twice has its reactance halved).
    std::vector<NecPoint> points;
    if (!RunNec(NecDeck(input, sections, target * 0.96, target * 0.005, 17), &points, error))
        return false;
    NecPoint below = {0, 0, 0}, above = {0, 0, 0};
    if (!Bracket(points, target, &below, &above))
        return true;
    double belowIm = below.im, aboveIm = above.im;
    int kept = 0; // +1: below kept last time, -1: above
    NecPoint at = below;
    for (int step = 0; step < 12; ++step) {
        double f = below.mhz - belowIm * (above.mhz - below.mhz) / (aboveIm - belowIm);
        if (!RunNec(NecDeck(input, sections, f, 0, 1), &points, error))
            return false;
        at = points[0];
        at.mhz = f;
        if (std::fabs(above.mhz - below.mhz) < target * 1e-7 || at.im == 0)
            break;
        if (at.im < 0) {
            below = at;
            belowIm = at.im;
            aboveIm = kept == -1 ? aboveIm / 2 : aboveIm;
            kept = -1;
        } else {
            above = at;
            aboveIm = at.im;
            belowIm = kept == 1 ? belowIm / 2 : belowIm;
            kept = 1;
        }
        if (std::fabs(at.im) < 1e-4)
            break;
    }
    *mhz = at.mhz;
    *resistance = at.re;
    return true;
}

bool RefineWithNec(const PlanInput* input, const PlanResult* result, double* sections,
                   double tolerance, int maxRounds, int* rounds, double* resonances,
                   std::string* error) {
    int n = input->bandCount;
    PlanResult at = *result;
    for (int i = 0; i < n; ++i)
        at.sections[i] = sections[i];
    for (*rounds = 0;; ++*rounds) {
        double worst = 0;
        for (int b = 0; b < n; ++b) {
            double r;
            if (!NecResonance(input, at.sections, b, &resonances[b], &r, error))
                return false;
            if (resonances[b] == 0) {
                *error = "NEC-2 finds no resonance within 4 % of " +
                         Fixed(input->bands[b] / 1e6, 3) + " MHz";
                return false;
            }
            worst = std::max(worst, std::fabs(resonances[b] * 1e6 / input->bands[b] - 1));
        }
        if (worst <= tolerance)
            break;
        if (*rounds == maxRounds) {
            *error = "NEC-2 puts a band " + Fixed(worst * 100, 3) + " % off after " +
                     std::to_string(maxRounds) + " rounds";
            return false;
        }
        // Band b moves with the sections up to b only: the sensitivities are triangular, and
        // the cuts follow from the feed outwards.
        double cut[PLAN_MAX_BANDS];
        for (int b = 0; b < n; ++b) {
            double need = input->bands[b] - resonances[b] * 1e6; // Hz the band must rise
            for (int s = 0; s < b; ++s)
                need -= Sensitivity(input, &at, b, s) * cut[s];
            double own = Sensitivity(input, &at, b, b);
            if (!(std::fabs(own) > 0) || !std::isfinite(own)) {
                *error = "the model gives no sensitivity for band " + std::to_string(b + 1);
                return false;
            }
            cut[b] = need / own;
        }
        for (int s = 0; s < n; ++s) {
            at.sections[s] -= cut[s];
            if (!(at.sections[s] >= NEC_SHORTEST_SECTION)) {
                *error = "refining with NEC-2 would leave section " + std::to_string(s + 1) +
                         " (band " + Fixed(input->bands[s] / 1e6, 3) + " MHz) shorter than " +
                         Fixed(NEC_SHORTEST_SECTION, 2) + " m";
                return false;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        sections[i] = at.sections[i];
    return true;
}

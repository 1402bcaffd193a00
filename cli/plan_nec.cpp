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

// The segments that fill a gap of length between two segments of length fine: from each
// end segments growing by grid.growth at a time up to grid.longest, the middle shared out
// evenly; as many grown as leave a middle whose segments keep the growth both ways. A gap
// of a few fine lengths that no such middle fits is cut into whole segments as near the
// fine length as they can be (within 1.5 times of it).
std::vector<double> FillGap(double length, double fine, const NecGrid& grid) {
    if (!(length > 1e-9))
        return {};
    std::vector<double> grown, best;
    bool found = false;
    double used = 0;
    while (true) {
        double last = grown.empty() ? fine : grown.back();
        double rest = length - 2 * used;
        if (rest < last && !grown.empty())
            break;
        double widest = std::min(grid.longest, grid.growth * last);
        int middle = std::max(1, (int)std::ceil(rest / widest - 1e-9));
        // A gap too short for that: whole segments as near the fine length as can be.
        if (grown.empty() && middle > 1 && rest / middle * grid.growth < last) {
            int fewer = middle - 1;
            if (rest / fewer / last < last / (rest / middle))
                middle = fewer;
        }
        double size = rest / middle;
        if (size * grid.growth >= last * (1 - 1e-9) || grown.empty()) {
            if (!found || size * grid.growth >= last * (1 - 1e-9)) {
                best = grown;
                for (int k = 0; k < middle; ++k)
                    best.push_back(size);
                for (size_t k = grown.size(); k-- > 0;)
                    best.push_back(grown[k]);
                found = true;
            }
        }
        double next = std::min(last * grid.growth, grid.longest);
        if (!(next > last * (1 + 1e-9)))
            break;
        grown.push_back(next);
        used += next;
    }
    return best;
}

} // namespace

NecGrid NecDefaultGrid(const PlanInput* input, int density) {
    NecGrid grid;
    grid.fine = std::max(0.01, 12 * input->wireRadius);
    grid.neighbours = 2;
    grid.growth = 1.1;
    grid.longest = kLightMhz / (input->bands[0] / 1e6) / 60 / std::max(density, 1);
    // Never below the fine length: thick wire keeps its segments at 12 radii.
    grid.longest = std::max(grid.longest, grid.fine);
    return grid;
}

double NecShortestSection(double wireRadius) {
    return std::max(0.10, 6 * std::max(0.01, 12 * wireRadius));
}

void NecSegments(const PlanInput* input, const double* sections, const NecGrid& grid,
                 std::vector<double>* ends, std::vector<size_t>* trapSegments) {
    int n = input->bandCount;
    double fine = grid.fine;
    // The pieces of fixed segments: the outer half of the feed segment and its neighbours,
    // then each trap's segment centred on its place with its neighbours.
    struct Piece {
        double from, to;
        int trapAt; // the index of the trap's segment within the piece, -1 for the feed
    };
    std::vector<Piece> pieces = {{0.0, fine * (0.5 + grid.neighbours), -1}};
    double place = 0, total = 0;
    for (int i = 0; i < n; ++i)
        total += sections[i];
    for (int i = 0; i + 1 < n; ++i) {
        place += sections[i];
        double reach = fine * (0.5 + grid.neighbours);
        pieces.push_back({place - reach, place + reach, grid.neighbours});
    }
    ends->assign(1, 0.0);
    trapSegments->clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.trapAt < 0) {
            double at = fine / 2;
            ends->push_back(at);
            for (int k = 0; k < grid.neighbours; ++k)
                ends->push_back(at += fine);
        } else {
            for (int k = 0; k <= 2 * grid.neighbours; ++k) {
                if (k == piece.trapAt)
                    trapSegments->push_back(ends->size() - 1);
                ends->push_back(piece.from + fine * (k + 1));
            }
        }
        ends->back() = piece.to;
        double to = i + 1 < pieces.size() ? pieces[i + 1].from : total;
        double at = piece.to;
        for (double size : FillGap(to - piece.to, fine, grid))
            ends->push_back(at += size);
        if (to - piece.to > 1e-9)
            ends->back() = to;
    }
}

namespace {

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

} // namespace

bool NecAvailable() {
    return !ProgramPath().empty();
}

namespace {

// The deck up to its frequencies: the wires, the ground, the loads and the source.
std::string DeckStructure(const PlanInput* input, const double* sections, const NecGrid& grid) {
    std::vector<double> ends;
    std::vector<size_t> trapSegments;
    NecSegments(input, sections, grid, &ends, &trapSegments);
    bool ground = input->height > 0;
    double z = ground ? input->height : 0.0;
    std::string radius = Exponent(input->wireRadius);
    bool vertical = input->shape == PLAN_VERTICAL;
    bool radials = vertical && input->radials > 0;
    std::string deck =
        radials ? "CM trapplan: a trap vertical along z on radials, fed at the hub\nCE\n"
        : vertical
            ? "CM trapplan: a trap vertical along z on a perfect ground, fed at its foot\nCE\n"
        : input->shape == PLAN_INVERTED_V
            ? "CM trapplan: a trap inverted V in the y-z plane, fed at its apex\nCE\n"
            : "CM trapplan: a trap dipole along y, fed in the middle\nCE\n";
    // A point d along the wire from the middle of the feed (negative: the left arm): along
    // y for a dipole; for an inverted V the feed's segment lies across the apex and the legs
    // slope down from its ends.
    double half = ends[1];
    bool vee = input->shape == PLAN_INVERTED_V && input->droop > 0;
    double across = std::cos(input->droop), down = std::sin(input->droop);
    auto point = [&](double d) {
        double along = std::fabs(d) - half;
        if (!vee || along <= 0)
            return Fixed(d, 6) + " " + Fixed(z, 6);
        return Fixed(std::copysign(half + along * across, d), 6) + " " + Fixed(z - along * down, 6);
    };
    auto wire = [&](int tag, double y1, double y2) {
        deck += "GW " + std::to_string(tag) + " 1 0 " + point(y1) + " 0 " + point(y2) + " " +
                radius + "\n";
    };
    // A vertical: the feed's segment stands on the ground, fine long (with its image, a feed
    // fine long either side), the rest shifted up by half of it and cut at the top; the
    // shift goes with the feed's and the traps' segment to length zero.
    double top = ends.back();
    auto upright = [&](int tag, double z1, double z2) {
        deck += "GW " + std::to_string(tag) + " 1 0 0 " + Fixed(z + z1, 6) + " 0 0 " +
                Fixed(z + z2, 6) + " " + radius + "\n";
    };
    if (vertical)
        upright(1, 0, 2 * half);
    else
        wire(1, -ends[1], ends[1]);
    std::string loads;
    int tag = 2;
    for (int side = 1; side >= (vertical ? 1 : -1); side -= 2) {
        for (size_t i = 1; i + 1 < ends.size(); ++i) {
            if (vertical)
                upright(tag, std::min(ends[i] + half, top), std::min(ends[i + 1] + half, top));
            else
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
    // The radials: from the hub, fine segments first as the radiator's, then graded faster; each
    // band's set turned a little from the others so that no two radials coincide. Trapped
    // radials are one set, cut and loaded as the radiator is.
    int sets = !radials ? 0 : input->trappedRadials ? 1 : input->bandCount;
    for (int set = 0; set < sets; ++set) {
        PlanInput plain = *input;
        std::vector<double> radialEnds;
        std::vector<size_t> radialTraps;
        double length = 0;
        if (input->trappedRadials) {
            for (int k = 0; k < input->bandCount; ++k)
                length += input->radialLengths[k];
            NecSegments(&plain, input->radialLengths, grid, &radialEnds, &radialTraps);
        } else {
            plain.bandCount = 1;
            plain.bands[0] = input->bands[set];
            length = input->radialLengths[set];
            // A plain wire settles with faster growth than one a trap's jump lies on.
            NecGrid radialGrid = grid;
            radialGrid.growth = std::max(grid.growth, 1.5);
            NecSegments(&plain, &length, radialGrid, &radialEnds, &radialTraps);
        }
        double c = std::cos(input->radialDroop), s = std::sin(input->radialDroop);
        for (int i = 0; i < input->radials; ++i) {
            double azimuth = 2 * 3.141592653589793 * (i + (double)set / sets) / input->radials;
            double dx = c * std::cos(azimuth), dy = c * std::sin(azimuth);
            auto at = [&](double d) {
                return Fixed(d * dx, 6) + " " + Fixed(d * dy, 6) + " " + Fixed(z - d * s, 6);
            };
            for (size_t j = 0; j + 1 < radialEnds.size(); ++j) {
                double from = j == 0 ? 0 : std::min(radialEnds[j] + half, length);
                double to = std::min(radialEnds[j + 1] + half, length);
                auto trapAt = std::find(radialTraps.begin(), radialTraps.end(), j);
                if (trapAt != radialTraps.end()) {
                    const PlanTrap& trap = input->traps[trapAt - radialTraps.begin()];
                    double w0 = 1 / std::sqrt(trap.inductance * trap.capacitance);
                    loads += "LD 1 " + std::to_string(tag) + " 1 1 " +
                             Exponent(trap.q * w0 * trap.inductance) + " " +
                             Exponent(trap.inductance) + " " + Exponent(trap.capacitance) + "\n";
                }
                deck += "GW " + std::to_string(tag++) + " 1 " + at(from) + " " + at(to) + " " +
                        radius + "\n";
            }
        }
    }
    deck += radials ? "GE 1\nGN 2 0 0 0 " + Fixed(PLAN_GROUND_PERMITTIVITY, 3) + " " +
                          Fixed(PLAN_GROUND_CONDUCTIVITY, 6) + "\n"
            : vertical ? "GE 1\nGN 1\n"
            : ground   ? "GE 1\nGN 2 0 0 0 " + Fixed(PLAN_GROUND_PERMITTIVITY, 3) + " " +
                           Fixed(PLAN_GROUND_CONDUCTIVITY, 6) + "\n"
                     : "GE 0\n";
    deck += "LD 5 0 0 0 5.8E7\n";
    // Insulation as the inductance it adds along every wire: a series load per metre.
    double insulation =
        InsulationInductance(input->wireRadius, input->insulation, input->permittivity);
    if (insulation > 0)
        deck += "LD 2 0 0 0 0 " + Exponent(insulation) + " 0\n";
    deck += loads;
    deck += "EX 0 1 1 0 1 0\nPT -1\n";
    return deck;
}

} // namespace

std::string NecDeck(const PlanInput* input, const double* sections, const NecGrid& grid,
                    double firstMhz, double stepMhz, int count) {
    return DeckStructure(input, sections, grid) + "FR 0 " + std::to_string(count) + " 0 0 " +
           Fixed(firstMhz, 6) + " " + Fixed(stepMhz, 6) + "\nXQ\nEN\n";
}

std::string NecDeckAt(const PlanInput* input, const double* sections, const NecGrid& grid,
                      const std::vector<double>& mhz) {
    std::string deck = DeckStructure(input, sections, grid);
    for (double f : mhz)
        deck += "FR 0 1 0 0 " + Fixed(f, 7) + " 0\nXQ\n";
    return deck + "EN\n";
}

bool NecDeckFrequencies(const std::string& deck, std::vector<double>* mhz) {
    mhz->clear();
    for (size_t at = 0; (at = deck.find("FR ", at)) != std::string::npos; at += 3) {
        if (at > 0 && deck[at - 1] != '\n')
            continue;
        int type, count, zero1, zero2;
        double first, step;
        if (sscanf(deck.c_str() + at + 3, "%d %d %d %d %lf %lf", &type, &count, &zero1, &zero2,
                   &first, &step) != 6 ||
            count < 1 || count > 10000)
            return false;
        for (int k = 0; k < count; ++k)
            mhz->push_back(first + k * step);
    }
    return !mhz->empty();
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

// Whether the points are the deck's frequencies, every one; each point then takes the
// frequency asked for, which nec2c prints with five figures only.
bool WholeSweep(std::vector<NecPoint>* points, const std::vector<double>& mhz, std::string* error) {
    if (points->size() != mhz.size()) {
        *error = NEC_PROGRAM "'s output ends after " + std::to_string(points->size()) + " of " +
                 std::to_string(mhz.size()) + " frequencies";
        return false;
    }
    for (size_t i = 0; i < mhz.size(); ++i) {
        double want = mhz[i];
        if (!(std::fabs((*points)[i].mhz - want) <= want * 1e-4)) {
            *error = NEC_PROGRAM " answered for " + Fixed((*points)[i].mhz, 4) + " MHz, not " +
                     Fixed(want, 4) + " MHz";
            return false;
        }
        (*points)[i].mhz = want;
    }
    return true;
}

// How many nec2c run at once: one per processor, at most TRAPPLAN_NEC_PROCESSES (1 to 64)
// when the environment says so (bench/nec.sh compares one at a time).
int Processors() {
#ifdef _WIN32
    long count = 1;
#else
    long count = sysconf(_SC_NPROCESSORS_ONLN);
#endif
    count = count < 1 ? 1 : count > 64 ? 64 : count;
    const char* cap = getenv("TRAPPLAN_NEC_PROCESSES");
    if (cap != nullptr) {
        char* end = nullptr;
        long value = strtol(cap, &end, 10);
        if (end != cap && *end == '\0' && value >= 1 && value <= 64)
            count = std::min(count, value);
    }
    return (int)count;
}

} // namespace

bool RunNec(const std::string& deck, std::vector<NecPoint>* points, std::string* error) {
    std::vector<std::vector<NecPoint>> all;
    if (!RunNecAll({deck}, &all, error))
        return false;
    *points = all[0];
    return true;
}

bool RunNecAll(const std::vector<std::string>& decks, std::vector<std::vector<NecPoint>>* points,
               std::string* error, NecStats* stats) {
    points->assign(decks.size(), {});
    std::vector<std::vector<double>> mhz(decks.size());
    for (size_t i = 0; i < decks.size(); ++i) {
        int segments = NecSegmentCount(decks[i]);
        if (segments > NEC_MAX_SEGMENTS) {
            *error = "the model would have " + std::to_string(segments) +
                     " segments, more than the " + std::to_string(NEC_MAX_SEGMENTS) +
                     " that " NEC_PROGRAM " is given";
            return false;
        }
        if (!NecDeckFrequencies(decks[i], &mhz[i])) {
            *error = "the NEC-2 deck has no frequency";
            return false;
        }
    }
    std::string program = ProgramPath();
    if (program.empty()) {
        *error = NEC_PROGRAM " is not on the PATH (Debian package " NEC_PROGRAM ")";
        return false;
    }
    NecLimits limits = Limits();
    // From here until the files are removed, a stop waits: it ends trapplan only after.
    HeldStops held;
    HoldStops(&held);
    int stop = 0;
    std::vector<std::string> dirs;
    std::vector<NecJob> jobs;
    bool ok = true;
    for (size_t i = 0; i < decks.size() && ok; ++i) {
        std::string dir = MakeWorkFolder();
        if (dir.empty()) {
            *error = std::string("cannot make a folder for the NEC-2 deck: ") + strerror(errno);
            ok = false;
            break;
        }
        dirs.push_back(dir);
        NecJob job = {dir + "/plan.nec", dir + "/plan.out", false, ""};
        if (!WriteFile(job.in, decks[i])) {
            *error = "cannot write the NEC-2 deck " + job.in + ": " + strerror(errno);
            ok = false;
        }
        jobs.push_back(job);
    }
    int mostAtOnce = 0;
    ok = ok && RunBoundedAll(&held, program, &jobs, Processors(), limits, &stop, &mostAtOnce);
    if (stop != 0)
        *error = "stopped";
    std::vector<NecOutput> outputs(jobs.size());
    for (size_t i = 0; i < jobs.size() && ok; ++i) {
        if (!jobs[i].ok) {
            *error = jobs[i].error;
            ok = false;
            break;
        }
        StartNecOutput(&outputs[i]);
        ok = ReadNecFile(jobs[i].out, limits.outputBytes, &outputs[i], error);
    }
    for (size_t i = 0; i < dirs.size(); ++i) {
        remove((dirs[i] + "/plan.nec").c_str());
        remove((dirs[i] + "/plan.out").c_str());
        rmdir(dirs[i].c_str());
    }
    ReleaseStops(&held, stop);
    if (stats != nullptr) {
        stats->runs += (int)jobs.size();
        for (const std::vector<double>& f : mhz)
            stats->frequencies += (int)f.size();
        stats->mostAtOnce = std::max(stats->mostAtOnce, mostAtOnce);
    }
    if (!ok)
        return false;
    for (size_t i = 0; i < decks.size(); ++i) {
        const NecOutput& output = outputs[i];
        if (output.notANumber) {
            *error = NEC_PROGRAM " gave a feed impedance that is not a number" +
                     (std::isfinite(output.badMhz) ? " at " + Fixed(output.badMhz, 4) + " MHz"
                                                   : std::string());
            return false;
        }
        (*points)[i] = output.points;
        if ((*points)[i].empty()) {
            *error = NEC_PROGRAM " gave no feed impedance";
            return false;
        }
        if (!WholeSweep(&(*points)[i], mhz[i], error))
            return false;
    }
    return true;
}

NecGrid NecLongerGrid(const PlanInput* input, const double* sections, const NecGrid& grid) {
    NecGrid longer = grid;
    double shortest = sections[0];
    for (int i = 1; i < input->bandCount; ++i)
        shortest = std::min(shortest, sections[i]);
    longer.fine = std::min(2 * grid.fine, shortest / 6);
    if (!(longer.fine >= 1.25 * grid.fine))
        longer.fine = grid.fine;
    return longer;
}

bool RunNecPointTraps(const PlanInput* input, const double* sections, const NecGrid& grid,
                      const std::vector<std::vector<double>>& mhz,
                      std::vector<std::vector<NecPoint>>* points, std::string* error,
                      NecStats* stats) {
    NecGrid longer = NecLongerGrid(input, sections, grid);
    bool pair = longer.fine > grid.fine;
    std::vector<std::string> decks;
    for (const std::vector<double>& f : mhz) {
        decks.push_back(NecDeckAt(input, sections, grid, f));
        if (pair)
            decks.push_back(NecDeckAt(input, sections, longer, f));
    }
    NecStats own = {0, 0, 0};
    std::vector<std::vector<NecPoint>> all;
    bool ok = RunNecAll(decks, &all, error, &own);
    if (stats != nullptr) {
        stats->runs += own.runs;
        stats->frequencies += pair ? own.frequencies / 2 : own.frequencies;
        stats->mostAtOnce = std::max(stats->mostAtOnce, own.mostAtOnce);
    }
    if (!ok)
        return false;
    points->clear();
    // Along the straight line through the two segment lengths, to length zero.
    double beyond = grid.fine / (longer.fine - grid.fine);
    for (size_t k = 0; k < mhz.size(); ++k) {
        std::vector<NecPoint> line = all[pair ? 2 * k : k];
        if (pair) {
            const std::vector<NecPoint>& far = all[2 * k + 1];
            for (size_t i = 0; i < line.size(); ++i) {
                line[i].re += (line[i].re - far[i].re) * beyond;
                line[i].im += (line[i].im - far[i].im) * beyond;
            }
        }
        points->push_back(line);
    }
    return true;
}

namespace {

// One band's search for its resonance within a round: the points computed with the
// round's sections, and where it stands.
struct BandSearch {
    std::vector<NecPoint> points;
    std::vector<double> next; // the frequencies of its next run
    bool done;
    bool swept; // a sweep was needed: the secant steps went astray
    double resonance;
};

// The secant's zero of the reactance through the two points; NaN when it does not rise.
double SecantZero(const NecPoint& a, const NecPoint& b) {
    if (!(b.mhz != a.mhz))
        return NAN;
    double slope = (b.im - a.im) / (b.mhz - a.mhz);
    if (!(slope > 0))
        return NAN;
    return b.mhz - b.im / slope;
}

// Where the reactance rises through zero between two neighbouring points, nearest target
// (linear interpolation); false when it nowhere does.
bool Bracket(const std::vector<NecPoint>& points, double target, NecPoint* below, NecPoint* above) {
    bool found = false;
    double best = 0;
    std::vector<NecPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(),
              [](const NecPoint& a, const NecPoint& b) { return a.mhz < b.mhz; });
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const NecPoint& a = sorted[i];
        const NecPoint& b = sorted[i + 1];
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

// The two points nearest f, the nearer first.
void Nearest(const std::vector<NecPoint>& points, double f, NecPoint* a, NecPoint* b) {
    std::vector<NecPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [f](const NecPoint& x, const NecPoint& y) {
        return std::fabs(x.mhz - f) < std::fabs(y.mhz - f);
    });
    *a = sorted[0];
    *b = sorted.size() > 1 ? sorted[1] : sorted[0];
}

// A sweep of 6 % either side of the band in 1 % steps: where the secant cannot start.
std::vector<double> SearchSweep(double target) {
    std::vector<double> mhz;
    for (int k = -6; k <= 6; ++k)
        mhz.push_back(target * (1 + 0.01 * k));
    return mhz;
}

// Takes the band's newest points into its search: done with its resonance, or the
// frequencies of its next run.
void Advance(BandSearch* search, double target, double slope) {
    const std::vector<NecPoint>& points = search->points;
    const double close = target * 2e-6; // 28 Hz at 14 MHz
    double zero = NAN;
    NecPoint a, b;
    Nearest(points, points.back().mhz, &a, &b);
    if (points.size() == 1) {
        if (slope > 0)
            zero = a.mhz - a.im / slope;
    } else {
        zero = SecantZero(b, a);
        NecPoint below, above;
        // Across a bracket the step stays inside it (or the secant went astray).
        if (Bracket(points, target, &below, &above) && !(zero >= below.mhz && zero <= above.mhz))
            zero = below.mhz - below.im * (above.mhz - below.mhz) / (above.im - below.im);
    }
    if (!std::isfinite(zero) || std::fabs(zero / target - 1) > 0.06) {
        // The secant went astray: a sweep, once, then the rise it brackets.
        if (!search->swept) {
            search->swept = true;
            search->next = SearchSweep(target);
            return;
        }
        NecPoint below, above;
        if (!Bracket(points, target, &below, &above)) {
            search->done = true;
            search->resonance = 0;
            return;
        }
        zero = below.mhz - below.im * (above.mhz - below.mhz) / (above.im - below.im);
    }
    if (std::fabs(zero - a.mhz) < close || points.size() >= 24) {
        search->done = true;
        search->resonance = zero;
        return;
    }
    search->next = {zero};
}

// The feed impedance at f from the points: linear through the two nearest.
NecPoint Interpolated(const std::vector<NecPoint>& points, double f) {
    NecPoint a, b;
    Nearest(points, f, &a, &b);
    if (a.mhz == b.mhz)
        return {f, a.re, a.im};
    double t = (f - a.mhz) / (b.mhz - a.mhz);
    return {f, a.re + t * (b.re - a.re), a.im + t * (b.im - a.im)};
}

} // namespace

bool RefineWithNec(const PlanInput* input, const PlanResult* result, const NecGrid& grid,
                   double* sections, double tolerance, int maxRounds, NecRefined* refined,
                   std::string* error) {
    int n = input->bandCount;
    PlanResult at = *result;
    for (int i = 0; i < n; ++i)
        at.sections[i] = sections[i];
    *refined = NecRefined();
    double slopes[PLAN_MAX_BANDS];
    for (int b = 0; b < n; ++b)
        slopes[b] = NAN;
    for (refined->rounds = 0;; ++refined->rounds) {
        // Every band starts where the model puts it: at its frequency, the plan's aim. With
        // the reactance's slope of the round before, one point; else two, 0.4 % apart.
        BandSearch searches[PLAN_MAX_BANDS];
        for (int b = 0; b < n; ++b) {
            double target = input->bands[b] / 1e6;
            searches[b] = BandSearch();
            searches[b].next = {target};
            if (!(slopes[b] > 0))
                searches[b].next.push_back(target * 1.004);
        }
        while (true) {
            std::vector<std::vector<double>> asked;
            std::vector<int> owners;
            for (int b = 0; b < n; ++b) {
                if (!searches[b].done) {
                    asked.push_back(searches[b].next);
                    owners.push_back(b);
                }
            }
            if (asked.empty())
                break;
            std::vector<std::vector<NecPoint>> points;
            if (!RunNecPointTraps(input, at.sections, grid, asked, &points, error, &refined->stats))
                return false;
            for (size_t k = 0; k < owners.size(); ++k) {
                int b = owners[k];
                BandSearch& search = searches[b];
                refined->frequencies[b] += (int)points[k].size();
                search.points.insert(search.points.end(), points[k].begin(), points[k].end());
                Advance(&search, input->bands[b] / 1e6, slopes[b]);
            }
        }
        double worst = 0;
        for (int b = 0; b < n; ++b) {
            double target = input->bands[b] / 1e6;
            const BandSearch& search = searches[b];
            if (search.resonance == 0) {
                *error = "NEC-2 finds no resonance within 6 % of " + Fixed(target, 3) + " MHz";
                return false;
            }
            refined->resonances[b] = search.resonance;
            refined->atBand[b] = Interpolated(search.points, target);
            NecPoint p, q;
            Nearest(search.points, search.resonance, &p, &q);
            double slope = p.mhz != q.mhz ? (p.im - q.im) / (p.mhz - q.mhz) : NAN;
            slopes[b] = slope > 0 ? slope : NAN;
            worst = std::max(worst, std::fabs(search.resonance / target - 1));
        }
        if (worst <= tolerance || maxRounds == 0)
            break;
        if (refined->rounds == maxRounds) {
            *error = "NEC-2 puts a band " + Fixed(worst * 100, 3) + " % off after " +
                     std::to_string(maxRounds) + " rounds";
            return false;
        }
        double cut[PLAN_MAX_BANDS], hertz[PLAN_MAX_BANDS];
        for (int b = 0; b < n; ++b)
            hertz[b] = refined->resonances[b] * 1e6;
        if (!SectionCuts(input, &at, hertz, cut)) {
            *error = "the model gives no sensitivity for a band";
            return false;
        }
        for (int s = 0; s < n; ++s) {
            at.sections[s] -= cut[s];
            double shortest = NecShortestSection(input->wireRadius);
            if (!(at.sections[s] >= shortest)) {
                *error = "refining with NEC-2 would leave section " + std::to_string(s + 1) +
                         " (band " + Fixed(input->bands[s] / 1e6, 3) + " MHz) shorter than " +
                         Fixed(shortest, 2) + " m";
                return false;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        sections[i] = at.sections[i];
    return true;
}

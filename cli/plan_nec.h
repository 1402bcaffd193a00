// A plan in NEC-2: the deck that describes it, runs of nec2c, and what they say. The model
// never calls any of this; trapplan --nec does.
#pragma once

#include "calc/plan/plan.h"

#include <string>
#include <vector>

// The program that is run, looked for on the PATH.
#define NEC_PROGRAM "nec2c"

// How a deck cuts the wire into segments. The feed and each trap sit on a segment fine long
// with neighbours segments of exactly that length on either side: NEC-2 reads a load or a
// source right only where its segment is as long as those beside it, and a trap on a
// segment t long acts as a trap t long, so fine is kept short. From there the segments grow
// by at most growth from one to the next, up to longest, and each gap's middle is shared
// out evenly (no odd short segment is left over).
struct NecGrid {
    double fine;    // m
    int neighbours; // segments of length fine on either side of the feed's and each trap's
    double growth;  // the most a segment may be longer than the one before it
    double longest; // m
};

// The rules the checks follow (docs/nec-deck.md tells how they were found): fine 1 cm but at
// least 12 wire radii, two neighbours, growth 1.1 and longest a sixtieth of the highest
// band's wavelength, divided by density (1 or more) for a finer deck: every wire's segments
// multiplied, the feed's and the traps' own kept; never shorter than fine.
NecGrid NecDefaultGrid(const PlanInput* input, int density);

// The shortest section (m) a deck of wire of this radius can hold: the feed's or a trap's
// segment and its neighbours at both ends and some wire between them; 10 cm at least.
double NecShortestSection(double wireRadius);

// The bounds of one run of nec2c. Its matrix grows with the square of the segments and its
// time with the cube: 1000 segments take a second or so for each frequency and 20 MB.
#define NEC_MAX_SEGMENTS 1000
#define NEC_SECONDS 300.0
#define NEC_MEMORY_BYTES (1ULL << 30)
#define NEC_OUTPUT_BYTES (16ULL << 20)

struct NecPoint {
    double mhz;
    double re, im; // the feed impedance, Ohm
};

// True when nec2c is on the PATH.
bool NecAvailable();

// The segment ends along one arm, from the middle of the feed segment (0) to the wire's end,
// and for each trap the index of its segment (segment i runs from ends[i] to ends[i + 1]).
void NecSegments(const PlanInput* input, const double* sections, const NecGrid& grid,
                 std::vector<double>* ends, std::vector<size_t>* trapSegments);

// The deck of the dipole planned with sections (m, from the feed outwards) for input: copper
// wire cut into segments by grid, each trap a parallel RLC load on its segment; average
// ground by Sommerfeld-Norton at input's height, free space without one. It sweeps count
// frequencies from firstMhz in steps of stepMhz.
std::string NecDeck(const PlanInput* input, const double* sections, const NecGrid& grid,
                    double firstMhz, double stepMhz, int count);

// The same deck at the frequencies mhz, each on an FR card of its own.
std::string NecDeckAt(const PlanInput* input, const double* sections, const NecGrid& grid,
                      const std::vector<double>& mhz);

// The frequencies (MHz) of a deck's FR cards, in order; false when it has none or one does
// not read.
bool NecDeckFrequencies(const std::string& deck, std::vector<double>* mhz);

// How much NEC-2 work was done: runs of nec2c, the frequencies they computed, and the most
// that ran at once.
struct NecStats {
    int runs;
    int frequencies;
    int mostAtOnce;
};

// Runs nec2c on deck and reads the feed impedance at each frequency; false, with the reason
// in error, when it cannot be run, fails, outgrows a limit, or gives a number that is not
// one or fewer frequencies than the deck sweeps. The deck and the output are written in a
// folder of their own, removed before it returns, also when a stop (Ctrl+C, SIGTERM) comes
// meanwhile: trapplan then ends as that stop ends it.
bool RunNec(const std::string& deck, std::vector<NecPoint>* points, std::string* error);

// RunNec for each deck, as many at once as there are processors, each in a folder of its
// own; points[i] receives deck i's. False, with the first reason, when any fails. stats,
// when given, is added to.
bool RunNecAll(const std::vector<std::string>& decks, std::vector<std::vector<NecPoint>>* points,
               std::string* error, NecStats* stats = nullptr);

// The grid of the second deck of RunNecPointTraps: the feed's and the traps' segments twice
// as long, or as long as the shortest section holds; as grid where that is less than 1.25
// times as long.
NecGrid NecLongerGrid(const PlanInput* input, const double* sections, const NecGrid& grid);

// NEC-2's feed impedance for point traps (and a point feed): each list of frequencies of
// mhz computed in a deck of grid and one of NecLongerGrid's, side by side, and taken along
// the straight line through the two segment lengths to length zero (a trap on a segment t
// long acts as a trap t long: docs/nec-deck.md). points[i] receives mhz[i]'s. stats counts
// each frequency once and every run.
bool RunNecPointTraps(const PlanInput* input, const double* sections, const NecGrid& grid,
                      const std::vector<std::vector<double>>& mhz,
                      std::vector<std::vector<NecPoint>>* points, std::string* error,
                      NecStats* stats = nullptr);

// What is read from nec2c's output, a line at a time.
struct NecOutput {
    std::vector<NecPoint> points;
    double mhz;      // the frequency of the block being read; NaN before the first
    int rowIn;       // lines to go to the source's row after its heading; 0 when none
    bool notANumber; // a frequency or a feed impedance that is no finite number was read
    double badMhz;   // the frequency of the first such row
};

void StartNecOutput(NecOutput* output);

// Reads one line of nec2c's output (its line end may be left on).
void ReadNecLine(NecOutput* output, const char* line);

// The feed impedances read from nec2c's output text, those with finite numbers.
std::vector<NecPoint> ReadNecOutput(const std::string& text);

// The number of wires, each one segment, in a deck of NecDeck's.
int NecSegmentCount(const std::string& deck);

// What RefineWithNec found: the rounds run, and for each band NEC-2's last resonance (MHz),
// its feed impedance at the band's frequency (taken from the two points nearest it) and how
// many frequencies were computed for it.
struct NecRefined {
    int rounds;
    double resonances[PLAN_MAX_BANDS];
    NecPoint atBand[PLAN_MAX_BANDS];
    int frequencies[PLAN_MAX_BANDS];
    NecStats stats;
};

// Refines sections (m) until NEC-2 puts every band within tolerance (a fraction) of its
// frequency, NEC-2 with point traps (RunNecPointTraps). Each round finds every band's
// resonance with secant steps on NEC-2's reactance
// (from two points at the band, or one with the slope of the round before), the bands'
// runs side by side, then takes a Newton step on the sections with the model's
// sensitivities. With maxRounds 0 it only measures. False, with the reason in error, when
// nec2c fails, a band has no resonance within 6 % or the rounds run out.
bool RefineWithNec(const PlanInput* input, const PlanResult* result, const NecGrid& grid,
                   double* sections, double tolerance, int maxRounds, NecRefined* refined,
                   std::string* error);

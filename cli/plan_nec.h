// A plan in NEC-2: the deck that describes it, runs of nec2c, and what they say. The model
// never calls any of this; trapplan --nec does.
#pragma once

#include "calc/plan.h"

#include <string>
#include <vector>

// The program that is run, looked for on the PATH.
#define NEC_PROGRAM "nec2c"
// Each trap sits on a segment of its own this long (m).
#define NEC_TRAP_SEGMENT 0.05
// The shortest section (m): the trap's segment, and as much wire again between it and what
// comes before and after it.
#define NEC_SHORTEST_SECTION (2 * NEC_TRAP_SEGMENT)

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

// The deck of the dipole planned with sections (m, from the feed outwards) for input: copper
// wire, each trap a parallel RLC load on a segment of its own, segments no longer than a
// sixtieth of the highest band's wavelength and graded from the feed and the traps; average
// ground by Sommerfeld-Norton at input's height, free space without one. It sweeps count
// frequencies from firstMhz in steps of stepMhz.
std::string NecDeck(const PlanInput* input, const double* sections, double firstMhz, double stepMhz,
                    int count);

// Runs nec2c on deck and reads the feed impedance at each frequency; false, with the reason
// in error, when it cannot be run, fails, outgrows a limit, or gives a number that is not
// one or fewer frequencies than the deck sweeps. The deck and the output are written in a
// folder of their own, removed before it returns, also when a stop (Ctrl+C, SIGTERM) comes
// meanwhile: trapplan then ends as that stop ends it.
bool RunNec(const std::string& deck, std::vector<NecPoint>* points, std::string* error);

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

// Where NEC-2's feed reactance of the plan on band rises through zero nearest the band's
// frequency, within 4 % of it (MHz, 0 when there is none), and the resistance there.
bool NecResonance(const PlanInput* input, const double* sections, int band, double* mhz,
                  double* resistance, std::string* error);

// Refines sections (m) until NEC-2 puts every band within tolerance (a fraction) of its
// frequency: each round measures every band's resonance and takes a Newton step with the
// model's sensitivities. rounds receives the number of rounds run and resonances (MHz) the
// last ones measured. False, with the reason in error, when nec2c fails, a band has no
// resonance or the rounds run out.
bool RefineWithNec(const PlanInput* input, const PlanResult* result, double* sections,
                   double tolerance, int maxRounds, int* rounds, double* resonances,
                   std::string* error);

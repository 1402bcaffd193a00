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
// in error, when it cannot be run or says nothing.
bool RunNec(const std::string& deck, std::vector<NecPoint>* points, std::string* error);

// The feed impedances read from nec2c's output text.
std::vector<NecPoint> ReadNecOutput(const std::string& text);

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

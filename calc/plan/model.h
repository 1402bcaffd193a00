// The line model's inner pieces, shared by the files of calc/plan/: one arm on one band as a
// loaded line and its current, the induced-EMF reactions, the ground. Not for use outside the
// model: calc/plan/plan.h is its surface.
#pragma once

#include "calc/plan/plan.h"

#include <complex>

namespace planmodel {

typedef std::complex<double> Complex;

const double kPi = 3.141592653589793;
const double kEta = 376.730313668;         // impedance of free space, Ohm
const double kEpsilon0 = 8.8541878128e-12; // F/m
const double kMu0 = 1.25663706212e-6;      // H/m
const double kCopper = 5.8e7;              // S/m

// One arm on one band at one frequency: the angle and the current amplitude on each
// section. On section j, at distance z from the feed, the current is
// (amp[j] + j quad[j]) * sin(outerAngle[j] + beta * (outerEnd[j] - z)) and the voltage
// -j z0 (amp[j] + j quad[j]) cos(...). Up to the band's own trap the current is in phase
// with the feed's (quad 0); Beyond finds the current past that trap.
struct Arm {
    int count;
    int band;
    double z0;
    double beta; // the line's wave number: free space's, slowed by insulation
    double k0;   // free space's wave number, of the fields
    double feedAngle;
    double innerEnd[PLAN_MAX_BANDS];
    double outerEnd[PLAN_MAX_BANDS];
    double outerAngle[PLAN_MAX_BANDS];
    double innerAngle[PLAN_MAX_BANDS];
    double amp[PLAN_MAX_BANDS];
    double quad[PLAN_MAX_BANDS];
};

// The parallel loss resistance of a trap: q w0 L.
double TrapResistance(const PlanTrap* trap);

// The ratio of the sine amplitudes either side of trap j when the current through it is
// continuous: the lossless line's.
double Continued(const Arm* arm, int j);

// The angles of the loaded line from the tip inwards, and the current from the feed out to
// the band's own trap; the current beyond it is left at zero (see Beyond).
void Walk(const PlanInput* input, const double* sections, int band, double frequency, Arm* arm);

// Walk with the current beyond the band's own trap.
void WalkAll(const PlanInput* input, const double* sections, int band, double frequency, Arm* arm);

// The part of the arm's current in quadrature with the feed's, as an arm of its own.
void Quadrature(const Arm* arm, Arm* quadrature);

// The current on section j at distance z from the feed, and its slope along z.
double CurrentAt(const Arm* arm, int j, double z);
double SlopeAt(const Arm* arm, int j, double z);

// The peak voltage across trap t for a feed current of 1 A (peak): the jump of the line
// voltage across it.
double TrapVoltage(const Arm* arm, int t);

// The reaction of a source arm's current with an arm's current at distance rho (both as
// dipoles), and the impedance a dipole with the arm's current induces at distance rho; with
// smoothOnly only the radiating parts.
Complex Reaction(const Arm* source, const Arm* arm, double rho, bool smoothOnly);
Complex InducedImpedance(const Arm* arm, double rho, bool smoothOnly);

// The ground's reflection of a wave coming straight down at frequency: (1 - n) / (1 + n), n
// the root of its complex permittivity.
Complex GroundReflection(double frequency);

// The ground's impedance at the feed: the dipole's reaction with its image, weighed by the
// ground's reflection; 0 in free space.
Complex GroundImpedance(const PlanInput* input, const Arm* arm, double frequency);

// What the inverted V's shape adds at the feed to the straight dipole's figures: the legs'
// coupling less the straight line's, and over ground the image of the sloping legs less
// that of the straight line. 0 for the dipole (and a V of 180 degrees).
Complex ShapeImpedance(const PlanInput* input, const Arm* arm, double frequency);

// A vertical's radials. TrappedRadial: a trapped radial as the line model sees it, a
// free-space arm of the radiator's wire and traps. HubImpedance: the impedance at the hub
// on band (the band whose trap opens a trapped radial; the lowest away from the bands) of
// every set in parallel (each set's radials plain open lines, or the one set of trapped
// radials), and each set's share of the feed's current (when shares is given).
// RadialSurroundings: what the radiator and radials add at the feed besides their lines:
// the coupling of every wire with every other, less each wire's with its collinear mirror
// (which its line holds), and over ground the image of them all; radiation receives the
// radiation resistance of the whole current.
PlanInput TrappedRadial(const PlanInput* input);
Complex HubImpedance(const PlanInput* input, int band, double frequency, Complex* shares);
Complex RadialSurroundings(const PlanInput* input, const Arm* arm, double frequency,
                           double* radiation);

// Whether the antenna has surroundings that add to the feed impedance (ground, shape), and
// what they add: GroundImpedance and ShapeImpedance.
bool HasSurroundings(const PlanInput* input);
Complex SurroundingsImpedance(const PlanInput* input, const Arm* arm, double frequency);

} // namespace planmodel

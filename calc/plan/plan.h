// The multi-band trap dipole: one arm as a loaded transmission line, its traps, the wire
// sections between them, and what follows from the plan (resonances, feed impedance,
// sensitivities, trap voltages). Pure numbers in SI units: metres, hertz, henry, farad, ohm.
#pragma once

#include <stddef.h>

#define PLAN_MAX_BANDS 8

// Speed of light in m/s.
#define PLAN_LIGHT_SPEED 299792458.0
// End corrections: the reactance whose angle atan(X / Z0) is added at the end of the part
// of the arm active on a band, PLAN_XEND where that is the wire's end (the lowest band, a
// plain dipole), PLAN_XTRAP where it is the band's own trap. Calibrated against NEC-2's
// converged answer for point traps (docs/nec-deck.md).
#define PLAN_XEND 23.7
#define PLAN_XTRAP 25.4
// A trap that the current passes through (on a band below its own) loads the wire less than
// its reactance as a series element of the line would, the more so the nearer its resonance
// f0 lies to the band f: its reactance is taken times 1 - PLAN_TRAP_DRAG / ((f0/f)^2 - 1).
// Calibrated with the end corrections on two- and three-band designs, coax and lumped
// traps, free space and over ground: every band within 0.3 % of NEC-2 (a heavily loaded
// short 160/80/40 m design: 160 m 1.4 % high).
#define PLAN_TRAP_DRAG 0.02
// A trap beyond the band's own (on a band above its own) is taken at this many times its
// reactance.
#define PLAN_TRAP_LOADING 1.03
// Average ground: relative permittivity and conductivity (S/m).
#define PLAN_GROUND_PERMITTIVITY 13.0
#define PLAN_GROUND_CONDUCTIVITY 0.005

// A trap as its terminals see it: a parallel L, C and loss resistance.
struct PlanTrap {
    double inductance;  // H
    double capacitance; // F
    double q;           // Q at resonance: the parallel resistance is q * w0 * L
};

// The antenna's shape: a straight dipole, an inverted V whose legs droop from the feed at
// its apex, or a vertical fed against a perfect ground: one arm of the dipole standing on
// its own image, with half the dipole's feed impedance at the same resonances.
enum PlanShape {
    PLAN_DIPOLE = 0,
    PLAN_INVERTED_V,
    PLAN_VERTICAL,
};

// What the plan is made for: the bands from the highest down, and trap i between section i
// and section i + 1 (section 0 starts at the feed).
struct PlanInput {
    int bandCount;
    double bands[PLAN_MAX_BANDS]; // Hz, strictly decreasing
    PlanTrap traps[PLAN_MAX_BANDS - 1];
    double wireRadius;   // m
    double height;       // m above average ground; 0 for free space
    double insulation;   // m, the thickness of the wire's insulation; 0 for bare wire
    double permittivity; // the insulation's relative permittivity
    PlanShape shape;
    double droop; // inverted V: each leg's angle below the horizontal (rad); height is the apex
    // A vertical on radials (radials above 0): each band's set of that many radials,
    // drooping radialDroop (rad) from the hub at height, radialLengths[k] long for band k
    // (RadialLength). Without radials a vertical stands on a perfect ground (height 0).
    // With trappedRadials, one set of that many radials instead, each trapped as the
    // radiator is (its traps between the sections, the same traps): radialLengths[k] is
    // then a radial's section k, from the hub outwards (TrappedRadialSections).
    int radials;
    double radialDroop;
    double radialLengths[PLAN_MAX_BANDS];
    bool trappedRadials;
};

enum PlanStatus {
    PLAN_OK = 0,
    PLAN_BAD_INPUT,      // bands not strictly decreasing, a count out of range, no positive radius
    PLAN_TOO_SHORT,      // a band would need a section shorter than zero
    PLAN_TOO_LONG,       // a band would need a section longer than 0.45 wavelength
    PLAN_NO_SOLUTION,    // the iteration did not settle
    PLAN_LEGS_TOO_SHORT, // an inverted V's legs are shorter than the drop to its ends
};

struct PlanResult {
    PlanStatus status;
    int failedBand;                  // the band index for PLAN_TOO_SHORT / PLAN_TOO_LONG
    double sections[PLAN_MAX_BANDS]; // m, from the feed outwards
    // Reactance the surroundings add at the feed on each band (Ohm): the ground's, and the
    // inverted V's legs' coupling; 0 for a straight dipole in free space.
    double groundReactance[PLAN_MAX_BANDS];
};

// The reactance of a lossless parallel LC at frequency (Hz): wL / (1 - (f/f0)^2). Infinite
// at f0.
double TrapReactance(const PlanTrap* trap, double frequency);

// The terminals of a coax trap wound from a winding of inductance L with a cable of
// capacitance C: inner conductor and shield in series, tightly coupled, show 4L in
// parallel with C/4; the resonance is unchanged.
PlanTrap CoaxTrapTerminals(double windingInductance, double cableCapacitance, double q);

// The inductance per metre (H/m) that insulation thickness (m) of relative permittivity
// adds to a wire of radius (m): (mu0 / 2 pi) (1 - 1/permittivity) ln((radius + thickness) /
// radius), the field in the insulation weakened by its permittivity; 0 without one.
double InsulationInductance(double wireRadius, double thickness, double permittivity);

// Characteristic impedance of a wire of the given active length and radius over its image
// plane: 60 (ln(2H/a) - 1).
double ArmImpedance(double activeLength, double radius);

// The angle at the feed of one arm on a band (index band of input) at frequency (Hz), with
// the given section lengths; resonance is pi/2.
double FeedAngle(const PlanInput* input, const double* sections, int band, double frequency);

// The feed impedance of the dipole (twice the arm's reactance, the resistance of the
// whole current distribution and the ground term). re and im in Ohm.
void FeedImpedance(const PlanInput* input, const double* sections, int band, double frequency,
                   double* re, double* im);

// Solves the section lengths, from the feed outwards, section i for band i.
void SolvePlan(const PlanInput* input, PlanResult* result);

// The length (m) of a vertical's radial cut to resonate alone at frequency (Hz): the open
// line of the wire with its end correction a quarter wave long, about 0.243 wavelength.
double RadialLength(const PlanInput* input, double frequency);

// The sections of a trapped radial (m, from the hub outwards, in result's sections), input's
// traps between them, each band's inner part cut to resonate alone on its band as an open
// line with its end correction: a free-space dipole's arm of input's wire and traps. The
// status and failed band as SolvePlan's.
void TrappedRadialSections(const PlanInput* input, PlanResult* result);

// Solves an inverted V whose leg ends hang endHeight (m) above the ground, its apex at
// input's height: the droop and the sections together (the legs' length sets the droop,
// the droop the length), input's droop set to the one found. PLAN_LEGS_TOO_SHORT when the
// arm is shorter than the drop from the apex to the ends.
void SolveInvertedV(PlanInput* input, double endHeight, PlanResult* result);

// The result for sections as built (m, from the feed outwards) instead of planned ones: the
// input checked as SolvePlan checks it (PLAN_BAD_INPUT, failedBand set when a section is
// not a positive number), the ground's reactance at each band worked out for them.
void AnalysePlan(const PlanInput* input, const double* sections, PlanResult* result);

// The cuts (m; negative: wire to add) that bring each band's resonance from resonances (Hz)
// to its frequency: one Newton step with the model's sensitivities at result's sections,
// from the feed outwards. False when a sensitivity is missing.
bool SectionCuts(const PlanInput* input, const PlanResult* result, const double* resonances,
                 double* cuts);

// Where the model's feed reactance on band rises through zero, searched within 10% of the
// band; 0 when there is none.
double PredictedResonance(const PlanInput* input, const PlanResult* result, const double* sections,
                          int band);

// The figures at a frequency (Hz) that is none of the bands (a band worked on a harmonic, say),
// as on the lowest band: the whole arm carries current and every trap is a series reactance
// in it. Where the feed reactance rises through zero within 10 % of frequency, in any mode
// (0 when nowhere), the ground's reactance held at its value at frequency; and the feed
// impedance at frequency (Ohm).
void FiguresAt(const PlanInput* input, const double* sections, double frequency, double* resonance,
               double* re, double* im);

// How far the resonance of band rises (Hz) per metre cut from section, from the model.
double Sensitivity(const PlanInput* input, const PlanResult* result, int band, int section);

// Why the model's feed resistance (and so its SWR) on a band cannot be vouched for: a mask
// of these, 0 when it can. Elsewhere it is within the factor that the README states of
// NEC-2's, measured on a sweep of planned antennas.
enum PlanDoubt {
    PLAN_DOUBT_LOW = 1,           // over ground, less than 0.1 wavelength up on the band
    PLAN_DOUBT_HEAVY_LOADING = 2, // a trap the band passes through has a reactance above
                                  // PLAN_HEAVY_LOADING times the wire's Z0
    PLAN_DOUBT_NO_FIGURE = 4,     // the model gives no positive, finite resistance
    PLAN_DOUBT_LOW_ENDS = 8,      // an inverted V's leg ends less than PLAN_LOW_ENDS wavelength
                                  // above the ground on the band
};
#define PLAN_LOW_ENDS 0.05
#define PLAN_LOW_HEIGHT 0.1
#define PLAN_HEAVY_LOADING 3.0

// The height of an inverted V's leg ends above the ground (m; below the apex, negative, in
// free space) with the given sections; the feed's height for a dipole.
double LegEndHeight(const PlanInput* input, const double* sections);

// The PlanDoubt mask of band with the given sections.
int FeedDoubts(const PlanInput* input, const double* sections, int band);

// The standing-wave ratio of an impedance on a 50 Ohm line.
double StandingWaveRatio(double re, double im);

// The RMS voltage across trap (V) and the power it dissipates (W) on band at its target
// frequency, with power (W) delivered to the feed.
void TrapStress(const PlanInput* input, const PlanResult* result, int band, int trap, double power,
                double* voltage, double* dissipated);

// The arm's current at distance z (m) from the feed on band at frequency, for a current of
// 1 A at the feed: the model's current distribution. In phase with the feed's current up to
// the band's own trap; beyond it the current also has a part in quadrature, and this is its
// magnitude with the sign of its part in phase.
double ArmCurrent(const PlanInput* input, const double* sections, int band, double frequency,
                  double z);

// Designs the coax trap resonating at frequency (MHz) with the trap solver: form and cable
// diameters and capacitance per length in inches and pF per foot, or cm and pF per metre
// when metric. Fills texts with the solver's results and returns true when a winding
// solves; the winding's inductance (H) and the cable's capacitance (F) are those of the
// texts, the inductance adjusted so that they resonate at frequency exactly. The design
// and the results of the trap calculator are left as they were.
// A coax trap as built: turns of cable close-wound on the form, cableLength of it in all
// (the winding and its leads); inches and pF per foot, or cm and pF per metre when metric.
// The winding's inductance (H, Wheeler's formula over the form plus the cable) and the
// cable's capacitance (F), as the trap solver relates them.
void BuiltCoaxTrap(double turns, double cableLength, double formdiam, double coaxdiam,
                   double capunit, bool metric, double* windingInductance,
                   double* cableCapacitance);

bool DesignCoaxTrap(double frequency, double formdiam, double coaxdiam, double capunit, bool metric,
                    struct TrapResults* texts, double* windingInductance, double* cableCapacitance);

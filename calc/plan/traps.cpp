/*
 * Works out a trap's values: its loss resistance from its Q, its reactance at a frequency as a
 * parallel LC circuit, and a coax trap's winding inductance and cable capacitance. Those last two
 * come either from a design by the shared trap solver or from a coil's measured turns and cable
 * length. DesignCoaxTrap runs the solver through the globals g_design and g_results, and puts both
 * back as they were before it returns.
 */
#include "calc/plan/model.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/trap.h"

#include <cmath>

namespace planmodel {

double TrapResistance(const PlanTrap* trap) {
    // w0 is the resonant angular frequency 1/sqrt(LC), and the result is Q times the inductor's
    // reactance there. For example, L = 1e-6 H and C = 1e-10 F give w0 = 1e8 rad/s and w0·L = 100
    // ohm, so Q = 100 gives 10000 ohm.
    double w0 = 1.0 / std::sqrt(trap->inductance * trap->capacitance);
    return trap->q * w0 * trap->inductance;
}

} // namespace planmodel

using namespace planmodel;

double TrapReactance(const PlanTrap* trap, double frequency) {
    double w = 2 * kPi * frequency;
    // ratio is (w/w0)². Below resonance it is under 1 and the reactance is positive (inductive);
    // above resonance it is negative. At exactly 1 the denominator would be zero.
    double ratio = w * w * trap->inductance * trap->capacitance;
    if (ratio == 1)
        return INFINITY;
    return w * trap->inductance / (1 - ratio);
}

PlanTrap CoaxTrapTerminals(double windingInductance, double cableCapacitance, double q) {
    // The product LC stays the same (4L · C/4 = LC), so the resonant frequency does not change.
    PlanTrap trap = {4 * windingInductance, cableCapacitance / 4, q};
    return trap;
}

bool DesignCoaxTrap(double frequency, double formdiam, double coaxdiam, double capunit, bool metric,
                    TrapResults* texts, double* windingInductance, double* cableCapacitance) {
    // The solver works only on the globals, so they are saved here and restored below.
    TrapDesign design = g_design;
    TrapResults results = g_results;
    g_design.frequency = frequency;
    g_design.formdiam = formdiam;
    g_design.coaxdiam = coaxdiam;
    g_design.capunit = capunit;
    g_design.metric = metric;
    // The results are cleared, so a turns text left from an earlier solve cannot pass as this
    // design.
    g_results = TrapResults();
    SolveTrap();
    *texts = g_results;
    g_design = design;
    g_results = results;
    // An empty turns text means the solver produced no design.
    if (texts->turns[0] == '\0')
        return false;
    double c = ReadNumber(texts->capacitance) * 1e-12;
    // The capacitance is read in pF and the frequency given in MHz. The inductance below, 1/(w²c),
    // makes the winding resonate with the cable at that frequency.
    double w = 2 * kPi * frequency * 1e6;
    // Rejects zero, negative, NaN and infinite capacitance, any of which would make the inductance
    // meaningless.
    if (!(c > 0) || !std::isfinite(c))
        return false;
    *cableCapacitance = c;
    *windingInductance = 1.0 / (w * w * c);
    return true;
}

// The coil's mean diameter is the form plus one coax diameter, and its length is turns times the
// coax diameter. Wheeler's result in µH becomes henries, and the length in inches is divided by 12
// to give feet before multiplying by pF per foot.
void BuiltCoaxTrap(double turns, double cableLength, double formdiam, double coaxdiam,
                   double capunit, bool metric, double* windingInductance,
                   double* cableCapacitance) {
    // In inches and pF per foot, as the trap solver works.
    if (metric) {
        formdiam = formdiam * INCHES_PER_CM;
        coaxdiam = coaxdiam * INCHES_PER_CM;
        cableLength = cableLength * INCHES_PER_CM;
        // pF per metre times metres per foot gives pF per foot.
        capunit = capunit * METRES_PER_FOOT;
    }
    *windingInductance = WheelerInductance(formdiam + coaxdiam, turns, coaxdiam * turns) * 1e-6;
    *cableCapacitance = cableLength * capunit / 12 * 1e-12;
}

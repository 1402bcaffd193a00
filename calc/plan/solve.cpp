#include "calc/plan/model.h"

#include <algorithm>
#include <cmath>

using namespace planmodel;

namespace {

// The angle at the feed where the dipole's reactance with the ground's is zero:
// 2 z0 cot(theta) = groundReactance.
double TargetAngle(double z0, double groundReactance) {
    return kPi / 2 - std::atan(groundReactance / (2 * z0));
}

// feed angle minus the angle of resonance on band at frequency. With anyMode, the feed angle
// of a higher mode (a harmonic) is taken by whole half turns to the first: the difference
// lies from -pi/2 to pi/2.
double Detune(const PlanInput* input, const double* sections, int band, double frequency,
              double groundReactance, bool anyMode = false) {
    Arm arm;
    Walk(input, sections, band, frequency, &arm);
    double detune;
    if (input->shape == PLAN_VERTICAL && input->radials > 0) {
        // One arm against the radials, whose reactance at the hub moves with the frequency
        // as fast as the radiator's: z0 cot(theta) = the hub's and the surroundings'.
        double x = groundReactance + HubImpedance(input, band, frequency, nullptr).imag();
        detune = arm.feedAngle - (kPi / 2 - std::atan(x / arm.z0));
    } else {
        detune = arm.feedAngle - TargetAngle(arm.z0, groundReactance);
    }
    if (anyMode)
        detune -= kPi * std::round(detune / kPi);
    return detune;
}

// Where the feed reactance on band (with the ground's held fixed) rises through zero
// nearest target; 0 when nowhere within 10 % of it.
double ResonanceNear(const PlanInput* input, const double* sections, int band, double target,
                     double groundReactance, bool anyMode) {
    // Scan outwards from the target for the nearest rise through zero.
    const int steps = 40;
    double step = 0.1 * target / steps;
    for (int i = 0; i < steps; ++i) {
        for (int direction = 1; direction >= -1; direction -= 2) {
            double a = target + direction * i * step;
            double b = a + direction * step;
            double lo = std::min(a, b), hi = std::max(a, b);
            double dlo = Detune(input, sections, band, lo, groundReactance, anyMode);
            double dhi = Detune(input, sections, band, hi, groundReactance, anyMode);
            if (!(dlo <= 0 && dhi > 0) || dhi - dlo > 1.0)
                continue; // no rise here, or a jump at a trap's own frequency
            for (int it = 0; it < 60; ++it) {
                double mid = 0.5 * (lo + hi);
                if (Detune(input, sections, band, mid, groundReactance, anyMode) <= 0)
                    lo = mid;
                else
                    hi = mid;
            }
            return 0.5 * (lo + hi);
        }
    }
    return 0;
}

// Resonance of band with the ground's reactance held fixed; 0 when none within 10 %.
double Resonance(const PlanInput* input, const double* sections, int band, double groundReactance) {
    return ResonanceNear(input, sections, band, input->bands[band], groundReactance, false);
}

// Bands strictly decreasing and positive, a count in range, a positive radius, a height not
// below zero (0 for a vertical, on its ground), insulation of a sane thickness and permittivity,
// traps of positive L, C and Q.
bool ValidInput(const PlanInput* input) {
    int n = input->bandCount;
    if (n < 1 || n > PLAN_MAX_BANDS || !(input->wireRadius > 0) || !(input->height >= 0))
        return false;
    if (input->shape == PLAN_INVERTED_V && !(input->droop >= 0 && input->droop < kPi / 2))
        return false;
    if (input->shape == PLAN_VERTICAL && input->radials == 0 && input->height != 0)
        return false; // over a perfect ground, standing on it
    if (input->trappedRadials && !(input->shape == PLAN_VERTICAL && input->radials > 0))
        return false;
    if (input->shape == PLAN_VERTICAL && input->radials > 0) {
        if (input->radials > 64 || !(input->radialDroop >= 0 && input->radialDroop < kPi / 2))
            return false;
        for (int k = 0; k < n; ++k)
            if (!(input->radialLengths[k] > 0) || !std::isfinite(input->radialLengths[k]))
                return false;
    }
    if (!(input->insulation >= 0 && input->insulation < 1) ||
        (input->insulation > 0 && !(input->permittivity >= 1 && input->permittivity < 100)))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!(input->bands[i] > 0) || !std::isfinite(input->bands[i]) ||
            (i > 0 && !(input->bands[i] < input->bands[i - 1])))
            return false;
    }
    for (int i = 0; i + 1 < n; ++i) {
        const PlanTrap* t = &input->traps[i];
        if (!(t->inductance > 0) || !(t->capacitance > 0) || !(t->q > 0) ||
            !std::isfinite(t->inductance * t->capacitance * t->q))
            return false;
    }
    return true;
}

} // namespace

void SolvePlan(const PlanInput* input, PlanResult* result) {
    int n = input->bandCount;
    result->status = PLAN_OK;
    result->failedBand = -1;
    for (int i = 0; i < PLAN_MAX_BANDS; ++i) {
        result->sections[i] = 0;
        result->groundReactance[i] = 0;
    }
    if (!ValidInput(input)) {
        result->status = PLAN_BAD_INPUT;
        return;
    }
    // A first guess: a quarter wave on each band less what lies inside it.
    double* s = result->sections;
    double inside = 0;
    for (int i = 0; i < n; ++i) {
        double quarter = PLAN_LIGHT_SPEED / input->bands[i] / 4;
        s[i] = quarter - inside > 0.02 * quarter ? quarter - inside : 0.02 * quarter;
        inside += s[i];
    }
    // Sections from the feed outwards, section i for band i, until they settle; the
    // ground's reactance follows the currents.
    for (int round = 0; round < 4; ++round) {
        for (int sweep = 0; sweep < 60; ++sweep) {
            double moved = 0;
            for (int i = 0; i < n; ++i) {
                double wavelength = PLAN_LIGHT_SPEED / input->bands[i];
                double lo = 0, hi = 0.45 * wavelength;
                double keep = s[i];
                double g = result->groundReactance[i];
                s[i] = lo;
                double dlo = Detune(input, s, i, input->bands[i], g);
                s[i] = hi;
                double dhi = Detune(input, s, i, input->bands[i], g);
                if (dlo > 0 || dhi < 0) {
                    s[i] = keep;
                    if (sweep < 3)
                        continue; // the outer sections may still be far off
                    result->status = dlo > 0 ? PLAN_TOO_SHORT : PLAN_TOO_LONG;
                    result->failedBand = i;
                    return;
                }
                for (int it = 0; it < 64; ++it) {
                    double mid = 0.5 * (lo + hi);
                    s[i] = mid;
                    if (Detune(input, s, i, input->bands[i], g) < 0)
                        lo = mid;
                    else
                        hi = mid;
                }
                s[i] = 0.5 * (lo + hi);
                moved = std::max(moved, std::fabs(s[i] - keep));
            }
            if (moved < 1e-9 && sweep >= 3)
                break;
            if (sweep == 59) {
                result->status = PLAN_NO_SOLUTION;
                return;
            }
        }
        if (!HasSurroundings(input))
            return;
        double change = 0;
        for (int i = 0; i < n; ++i) {
            Arm arm;
            WalkAll(input, s, i, input->bands[i], &arm);
            double x = SurroundingsImpedance(input, &arm, input->bands[i]).imag();
            change = std::max(change, std::fabs(x - result->groundReactance[i]));
            result->groundReactance[i] = x;
        }
        if (change < 1e-3)
            return;
    }
}

void SolveInvertedV(PlanInput* input, double endHeight, PlanResult* result) {
    double drop = input->height - endHeight;
    input->shape = PLAN_INVERTED_V;
    input->droop = 0;
    for (int round = 0; round < 40; ++round) {
        SolvePlan(input, result);
        if (result->status != PLAN_OK)
            return;
        double arm = 0;
        for (int i = 0; i < input->bandCount; ++i)
            arm += result->sections[i];
        if (!(drop <= arm)) {
            result->status = PLAN_LEGS_TOO_SHORT;
            return;
        }
        double droop = std::asin(drop / arm);
        if (std::fabs(droop - input->droop) < 1e-9)
            return;
        input->droop = droop;
    }
    result->status = PLAN_NO_SOLUTION;
}

double PredictedResonance(const PlanInput* input, const PlanResult* result, const double* sections,
                          int band) {
    return Resonance(input, sections, band, result->groundReactance[band]);
}

double Sensitivity(const PlanInput* input, const PlanResult* result, int band, int section) {
    const double delta = 0.001;
    double s[PLAN_MAX_BANDS];
    for (int i = 0; i < input->bandCount; ++i)
        s[i] = result->sections[i];
    double g = result->groundReactance[band];
    s[section] = result->sections[section] - delta;
    double shorter = Resonance(input, s, band, g);
    s[section] = result->sections[section] + delta;
    double longer = Resonance(input, s, band, g);
    if (shorter == 0 || longer == 0)
        return NAN;
    return (shorter - longer) / (2 * delta);
}

void AnalysePlan(const PlanInput* input, const double* sections, PlanResult* result) {
    result->status = ValidInput(input) ? PLAN_OK : PLAN_BAD_INPUT;
    result->failedBand = -1;
    for (int i = 0; i < PLAN_MAX_BANDS; ++i) {
        result->sections[i] = 0;
        result->groundReactance[i] = 0;
    }
    if (result->status != PLAN_OK)
        return;
    int n = input->bandCount;
    for (int i = 0; i < n; ++i) {
        if (!(sections[i] > 0) || !std::isfinite(sections[i])) {
            result->status = PLAN_BAD_INPUT;
            result->failedBand = i;
            return;
        }
        result->sections[i] = sections[i];
        result->groundReactance[i] = 0;
    }
    if (!HasSurroundings(input))
        return;
    for (int i = 0; i < n; ++i) {
        Arm arm;
        WalkAll(input, result->sections, i, input->bands[i], &arm);
        result->groundReactance[i] = SurroundingsImpedance(input, &arm, input->bands[i]).imag();
    }
}

bool SectionCuts(const PlanInput* input, const PlanResult* result, const double* resonances,
                 double* cuts) {
    // Band b moves with the sections up to b only: the sensitivities are triangular, and
    // the cuts follow from the feed outwards.
    for (int b = 0; b < input->bandCount; ++b) {
        double need = input->bands[b] - resonances[b]; // Hz the band must rise
        for (int s = 0; s < b; ++s)
            need -= Sensitivity(input, result, b, s) * cuts[s];
        double own = Sensitivity(input, result, b, b);
        if (!(std::fabs(own) > 0) || !std::isfinite(own) || !std::isfinite(need))
            return false;
        cuts[b] = need / own;
    }
    return true;
}

void FiguresAt(const PlanInput* input, const double* sections, double frequency, double* resonance,
               double* re, double* im) {
    int lowest = input->bandCount - 1;
    Arm arm;
    WalkAll(input, sections, lowest, frequency, &arm);
    double ground = SurroundingsImpedance(input, &arm, frequency).imag();
    *resonance = ResonanceNear(input, sections, lowest, frequency, ground, true);
    FeedImpedance(input, sections, lowest, frequency, re, im);
}

#include "calc/plan/model.h"

#include <cmath>

namespace planmodel {

namespace {

// cot(theta) - x/z0 as an angle: on the band's own trap the inner part sees an (almost)
// open end, the angle nearest a multiple of pi, taken as the end; elsewhere the angle
// moves continuously from theta in the same half turn.
double ThroughTrap(double theta, double reactance, double z0, bool ownTrap) {
    double turns = std::floor(theta / kPi);
    double rest = theta - turns * kPi;
    if (rest == 0 && !ownTrap)
        return theta; // a series element at an open end changes nothing
    double c = (rest == 0 ? INFINITY : std::cos(rest) / std::sin(rest)) - reactance / z0;
    if (ownTrap)
        return std::isinf(c) ? 0.0 : std::atan(1.0 / c);
    return turns * kPi + (kPi / 2 - std::atan(c));
}

} // namespace

double Continued(const Arm* arm, int j) {
    double outer = std::sin(arm->innerAngle[j + 1]);
    return std::fabs(outer) > 1e-12 ? std::sin(arm->outerAngle[j]) / outer : 0.0;
}

// The angles of the loaded line from the tip inwards, and the current from the feed out to
// the band's own trap; the current beyond it is left at zero (see Beyond).
void Walk(const PlanInput* input, const double* sections, int band, double frequency, Arm* arm) {
    int n = input->bandCount;
    arm->count = n;
    arm->band = band;
    double active = 0;
    for (int j = 0; j <= band; ++j)
        active += sections[j];
    // Insulation adds inductance along the wire: the line's inductance per metre, z0 / c,
    // grows by it, and its wave number and impedance with the root of the ratio.
    double z0 = ArmImpedance(active, input->wireRadius);
    double added = InsulationInductance(input->wireRadius, input->insulation, input->permittivity) *
                   PLAN_LIGHT_SPEED / z0;
    double slowing = std::sqrt(1 + added);
    arm->z0 = z0 * slowing;
    arm->k0 = 2 * kPi * frequency / PLAN_LIGHT_SPEED;
    arm->beta = arm->k0 * slowing;
    double correction = std::atan(PLAN_XEND / arm->z0);

    double z = 0;
    for (int j = 0; j < n; ++j) {
        arm->innerEnd[j] = z;
        z += sections[j];
        arm->outerEnd[j] = z;
    }
    double theta = band == n - 1 ? correction : 0.0;
    for (int j = n - 1; j >= 0; --j) {
        arm->outerAngle[j] = theta;
        theta += arm->beta * sections[j];
        arm->innerAngle[j] = theta;
        if (j >= 1) {
            int trap = j - 1;
            const PlanTrap* t = &input->traps[trap];
            double x = TrapReactance(t, frequency);
            if (trap > band)
                x *= PLAN_TRAP_LOADING;
            if (trap < band) {
                double ratio =
                    1 / (2 * kPi * std::sqrt(t->inductance * t->capacitance)) / frequency;
                // Bounded where the trap resonates near or below the band (a trap shifted far
                // down): there its reactance dominates anyway.
                x *= 1 - PLAN_TRAP_DRAG / std::max(ratio * ratio - 1, 0.2);
            }
            theta = ThroughTrap(theta, x, arm->z0, trap == band);
            if (trap == band)
                theta += std::atan(PLAN_XTRAP / arm->z0);
        }
    }
    arm->feedAngle = theta;

    // From the feed outwards, the current through each trap is that at the end of the
    // section inside it.
    double s = std::sin(arm->innerAngle[0]);
    arm->amp[0] = s != 0 ? 1.0 / s : 0.0;
    arm->quad[0] = 0;
    for (int j = 0; j + 1 < n; ++j) {
        arm->amp[j + 1] = j < band ? arm->amp[j] * Continued(arm, j) : 0.0;
        arm->quad[j + 1] = 0;
    }
}

// The part of the arm's current in quadrature with the feed's, as an arm of its own.
void Quadrature(const Arm* arm, Arm* quadrature) {
    *quadrature = *arm;
    for (int j = 0; j < arm->count; ++j) {
        quadrature->amp[j] = arm->quad[j];
        quadrature->quad[j] = 0;
    }
}

double CurrentAt(const Arm* arm, int j, double z) {
    return arm->amp[j] * std::sin(arm->outerAngle[j] + arm->beta * (arm->outerEnd[j] - z));
}

double SlopeAt(const Arm* arm, int j, double z) {
    return -arm->beta * arm->amp[j] *
           std::cos(arm->outerAngle[j] + arm->beta * (arm->outerEnd[j] - z));
}

// The peak voltage across trap t for a feed current of 1 A (peak): the jump of the line

double TrapVoltage(const Arm* arm, int t) {
    Complex inside(arm->amp[t], arm->quad[t]), outside(arm->amp[t + 1], arm->quad[t + 1]);
    return arm->z0 * std::abs(inside * std::cos(arm->outerAngle[t]) -
                              outside * std::cos(arm->innerAngle[t + 1]));
}

// G = exp(-jkR)/R and its derivative along the source coordinate, for an axial distance dz

} // namespace planmodel

using namespace planmodel;

double InsulationInductance(double wireRadius, double thickness, double permittivity) {
    if (!(thickness > 0) || !(permittivity > 1))
        return 0;
    return kMu0 / (2 * kPi) * (1 - 1 / permittivity) *
           std::log((wireRadius + thickness) / wireRadius);
}

double ArmImpedance(double activeLength, double radius) {
    return 60 * (std::log(2 * activeLength / radius) - 1);
}

double FeedAngle(const PlanInput* input, const double* sections, int band, double frequency) {
    Arm arm;
    Walk(input, sections, band, frequency, &arm);
    return arm.feedAngle;
}

double ArmCurrent(const PlanInput* input, const double* sections, int band, double frequency,
                  double z) {
    Arm arm, quadrature;
    WalkAll(input, sections, band, frequency, &arm);
    Quadrature(&arm, &quadrature);
    for (int j = 0; j < arm.count; ++j) {
        if (z >= arm.innerEnd[j] && z <= arm.outerEnd[j]) {
            double c = CurrentAt(&arm, j, z);
            return std::copysign(std::hypot(c, CurrentAt(&quadrature, j, z)), c);
        }
    }
    return 0;
}

#include "calc/plan/model.h"

#include <cmath>

using namespace planmodel;

void FeedImpedance(const PlanInput* input, const double* sections, int band, double frequency,
                   double* re, double* im) {
    Arm arm, quadrature;
    WalkAll(input, sections, band, frequency, &arm);
    Quadrature(&arm, &quadrature);
    double radiation = InducedImpedance(&arm, input->wireRadius, true).real();
    // Losses: the traps' parallel resistances and the copper's skin resistance.
    double loss = 0;
    for (int t = 0; t + 1 < arm.count; ++t) {
        double v = TrapVoltage(&arm, t);
        loss += 2 * v * v / TrapResistance(&input->traps[t]);
    }
    double skin =
        std::sqrt(2 * kPi * frequency * kMu0 / (2 * kCopper)) / (2 * kPi * input->wireRadius);
    for (int j = 0; j < arm.count; ++j) {
        double length = arm.outerEnd[j] - arm.innerEnd[j];
        int steps = 50;
        for (int i = 0; i < steps; ++i) {
            double z = arm.innerEnd[j] + (i + 0.5) * length / steps;
            double c = CurrentAt(&arm, j, z), q = CurrentAt(&quadrature, j, z);
            loss += 2 * skin * (c * c + q * q) * length / steps;
        }
    }
    Complex ground = SurroundingsImpedance(input, &arm, frequency);
    double c = std::cos(arm.feedAngle), s = std::sin(arm.feedAngle);
    *re = radiation + loss + ground.real();
    *im = -2 * arm.z0 * c / s + ground.imag();
    if (input->shape == PLAN_VERTICAL && input->radials > 0) {
        // One arm against its radials: the radiator's line and losses (half the dipole's),
        // the radials' at the hub, the radiation of the whole current, the couplings and the
        // ground's image.
        double whole;
        Complex around = RadialSurroundings(input, &arm, frequency, &whole);
        Complex hub = HubImpedance(input, band, frequency, nullptr);
        *re = whole + loss / 2 + hub.real() + around.real();
        *im = -arm.z0 * c / s + hub.imag() + around.imag();
    } else if (input->shape == PLAN_VERTICAL) {
        // One arm over its image: the field of both, the feed's voltage across one.
        *re /= 2;
        *im /= 2;
    }
}

double LegEndHeight(const PlanInput* input, const double* sections) {
    double arm = 0;
    for (int i = 0; i < input->bandCount; ++i)
        arm += sections[i];
    return input->height - arm * std::sin(input->shape == PLAN_INVERTED_V ? input->droop : 0.0);
}

int FeedDoubts(const PlanInput* input, const double* sections, int band) {
    int doubts = 0;
    double f = input->bands[band];
    if (input->height > 0 && input->height < PLAN_LOW_HEIGHT * PLAN_LIGHT_SPEED / f)
        doubts |= PLAN_DOUBT_LOW;
    if (input->shape == PLAN_INVERTED_V && input->height > 0 &&
        LegEndHeight(input, sections) < PLAN_LOW_ENDS * PLAN_LIGHT_SPEED / f)
        doubts |= PLAN_DOUBT_LOW_ENDS;
    // The line model leaves out the field of a trap's voltage jump; past a few times the
    // wire's impedance that is no small correction: NEC-2 finds most such bands more than
    // 1 % off, or no resonance near them, and the model's resistance up to 5 times NEC-2's.
    Arm arm;
    Walk(input, sections, band, f, &arm);
    for (int t = 0; t < band; ++t) {
        if (!(std::fabs(TrapReactance(&input->traps[t], f)) <= PLAN_HEAVY_LOADING * arm.z0))
            doubts |= PLAN_DOUBT_HEAVY_LOADING;
    }
    double re, im;
    FeedImpedance(input, sections, band, f, &re, &im);
    if (!(re > 0) || !std::isfinite(re) || !std::isfinite(im))
        doubts |= PLAN_DOUBT_NO_FIGURE;
    return doubts;
}

double StandingWaveRatio(double re, double im) {
    Complex z(re, im);
    double gamma = std::abs((z - 50.0) / (z + 50.0));
    if (!(gamma < 1))
        return INFINITY;
    return (1 + gamma) / (1 - gamma);
}

void TrapStress(const PlanInput* input, const PlanResult* result, int band, int trap, double power,
                double* voltage, double* dissipated) {
    double f = input->bands[band];
    double re, im;
    FeedImpedance(input, result->sections, band, f, &re, &im);
    Arm arm;
    WalkAll(input, result->sections, band, f, &arm);
    // The RMS feed current delivering power into the feed resistance.
    double current = std::sqrt(power / re);
    double v = TrapVoltage(&arm, trap) * current;
    *voltage = v;
    *dissipated = v * v / TrapResistance(&input->traps[trap]);
}

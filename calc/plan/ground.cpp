/*
 * Computes what the surroundings add at the feed: the ground as the dipole's image at twice the
 * height, weighed by a straight-down reflection coefficient, plus the inverted V's shape term; a
 * vertical on radials takes its radials' figure instead.
 */
#include "calc/plan/model.h"

#include <cmath>

namespace planmodel {

Complex GroundReflection(double frequency) {
    double w = 2 * kPi * frequency;
    // Complex relative permittivity of average ground; at 7 MHz, w eps0 is about 3.89e-4, so eps
    // is about 13 - j12.8.
    Complex eps(PLAN_GROUND_PERMITTIVITY, -PLAN_GROUND_CONDUCTIVITY / (w * kEpsilon0));
    Complex root = std::sqrt(eps);
    return (1.0 - root) / (1.0 + root);
}

Complex GroundImpedance(const PlanInput* input, const Arm* arm, double frequency) {
    // Written negated so that a NaN height also counts as free space.
    if (!(input->height > 0))
        return 0;
    return GroundReflection(frequency) * InducedImpedance(arm, 2 * input->height, false);
}

bool HasSurroundings(const PlanInput* input) {
    return input->height > 0 || (input->shape == PLAN_INVERTED_V && input->droop > 0) ||
           (input->shape == PLAN_VERTICAL && input->radials > 0);
}

Complex SurroundingsImpedance(const PlanInput* input, const Arm* arm, double frequency) {
    if (input->shape == PLAN_VERTICAL && input->radials > 0) {
        double radiation;
        return RadialSurroundings(input, arm, frequency, &radiation);
    }
    return GroundImpedance(input, arm, frequency) + ShapeImpedance(input, arm, frequency);
}

} // namespace planmodel

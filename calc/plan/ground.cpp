#include "calc/plan/model.h"

#include <cmath>

namespace planmodel {

namespace {

Complex GroundReflection(double frequency) {
    double w = 2 * kPi * frequency;
    Complex eps(PLAN_GROUND_PERMITTIVITY, -PLAN_GROUND_CONDUCTIVITY / (w * kEpsilon0));
    Complex root = std::sqrt(eps);
    return (1.0 - root) / (1.0 + root);
}

} // namespace

Complex GroundImpedance(const PlanInput* input, const Arm* arm, double frequency) {
    if (!(input->height > 0))
        return 0;
    return GroundReflection(frequency) * InducedImpedance(arm, 2 * input->height, false);
}

} // namespace planmodel

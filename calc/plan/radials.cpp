#include "calc/plan/model.h"

#include <cmath>
#include <vector>

namespace planmodel {

namespace {

// A point of a current's path in space: where it is, the path's direction, the current
// (per 1 A at the feed) along the path and its derivative along it, the length it stands
// for.
struct SpacePoint {
    double x, y, z;
    double tx, ty, tz;
    Complex current, slope;
    double length;
};

// The impedance of one radial of a set, per 1 A at its foot: a plain open line of the wire,
// the end correction at its tip.
Complex RadialLine(const PlanInput* input, double length, double frequency, double* z0,
                   double* beta, double* tipAngle) {
    double bare = ArmImpedance(length, input->wireRadius);
    double added = InsulationInductance(input->wireRadius, input->insulation, input->permittivity) *
                   PLAN_LIGHT_SPEED / bare;
    double slowing = std::sqrt(1 + added);
    *z0 = bare * slowing;
    *beta = 2 * kPi * frequency / PLAN_LIGHT_SPEED * slowing;
    *tipAngle = std::atan(PLAN_XEND / *z0);
    double theta = *beta * length + *tipAngle;
    return Complex(0, -*z0 * std::cos(theta) / std::sin(theta));
}

// Points along a wire length long from its foot (x0, y0, z0) in the direction (dx, dy, dz),
// one in the middle of each of its pieces (at most 25 cm, at least three of them); the
// path's direction is sense times the wire's; current gives the current at a distance from
// the foot and its derivative along the wire.
template <typename Current>
void Along(double x0, double y0, double z0, double dx, double dy, double dz, double length,
           double sense, Current current, std::vector<SpacePoint>* points) {
    int count = (int)std::ceil(length / 0.25) + 2;
    double h = length / count;
    for (int i = 0; i < count; ++i) {
        double s = (i + 0.5) * h;
        Complex value, slope;
        current(s, &value, &slope);
        points->push_back({x0 + s * dx, y0 + s * dy, z0 + s * dz, sense * dx, sense * dy,
                           sense * dz, value, sense * slope, h});
    }
}

// (j eta k / 4 pi) sum over the pairs of [t_a . D t_b I_a conj(I_b) - c I'_a conj(I'_b) /
// k^2] G(R), D = diag(h, h, v): b at its mirror image depth below the hub's plane when
// depth > 0, its direction as it was (so that a perfect ground's image is h = -1, v = 1,
// c = -1). With smooth, only the radiating part of G, sin(kR)/R, which stays finite.
Complex Pairs(const std::vector<SpacePoint>& a, const std::vector<SpacePoint>& b, double k,
              Complex h, Complex v, Complex c, double depth, bool smooth) {
    Complex sum = 0;
    for (const SpacePoint& p : a) {
        for (const SpacePoint& q : b) {
            double qz = depth > 0 ? -depth - q.z : q.z;
            double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - qz;
            double r = std::sqrt(dx * dx + dy * dy + dz * dz);
            Complex g = smooth ? Complex(0, r > 0 ? -std::sin(k * r) / r : -k)
                               : std::exp(Complex(0, -k * r)) / r;
            Complex weight = h * (p.tx * q.tx + p.ty * q.ty) + v * (p.tz * q.tz);
            sum += (weight * p.current * std::conj(q.current) -
                    c * p.slope * std::conj(q.slope) / (k * k)) *
                   g * (p.length * q.length);
        }
    }
    return Complex(0, kEta * k / (4 * kPi)) * sum;
}

} // namespace

// A trapped radial as the line model sees it: an arm of the radiator's wire and traps,
// straight, in free space, its sections those of the radial.
PlanInput TrappedRadial(const PlanInput* input) {
    PlanInput radial = *input;
    radial.shape = PLAN_DIPOLE;
    radial.height = 0;
    radial.droop = 0;
    radial.radials = 0;
    radial.trappedRadials = false;
    return radial;
}

Complex HubImpedance(const PlanInput* input, int band, double frequency, Complex* shares) {
    if (input->trappedRadials) {
        PlanInput radial = TrappedRadial(input);
        Arm arm;
        Walk(&radial, input->radialLengths, band, frequency, &arm);
        if (shares != nullptr)
            shares[0] = 1;
        return Complex(0, -arm.z0 * std::cos(arm.feedAngle) / std::sin(arm.feedAngle)) /
               (double)input->radials;
    }
    int sets = input->bandCount;
    Complex admittance = 0;
    Complex setImpedance[PLAN_MAX_BANDS];
    for (int k = 0; k < sets; ++k) {
        double z0, beta, tip;
        setImpedance[k] = RadialLine(input, input->radialLengths[k], frequency, &z0, &beta, &tip) /
                          (double)input->radials;
        admittance += 1.0 / setImpedance[k];
    }
    for (int k = 0; k < sets && shares != nullptr; ++k)
        shares[k] = 1.0 / setImpedance[k] / admittance;
    return 1.0 / admittance;
}

Complex RadialSurroundings(const PlanInput* input, const Arm* arm, double frequency,
                           double* radiation) {
    double k = arm->k0;
    Complex shares[PLAN_MAX_BANDS];
    HubImpedance(input, arm->band, frequency, shares);
    // The radiator from the hub up, as its path runs; its collinear mirror down from the hub.
    std::vector<std::vector<SpacePoint>> wires, mirrors;
    Arm quadrature;
    Quadrature(arm, &quadrature);
    double top = arm->outerEnd[arm->count - 1];
    auto radiator = [&](double s, Complex* value, Complex* slope) {
        for (int j = 0; j < arm->count; ++j) {
            if (s >= arm->innerEnd[j] && s <= arm->outerEnd[j]) {
                *value = Complex(CurrentAt(arm, j, s), CurrentAt(&quadrature, j, s));
                *slope = Complex(SlopeAt(arm, j, s), SlopeAt(&quadrature, j, s));
                return;
            }
        }
        *value = *slope = 0;
    };
    wires.emplace_back();
    Along(0, 0, 0, 0, 0, 1, top, 1, radiator, &wires.back());
    mirrors.emplace_back();
    Along(0, 0, 0, 0, 0, -1, top, -1, radiator, &mirrors.back());
    int count = input->radials;
    double c = std::cos(input->radialDroop), s = std::sin(input->radialDroop);
    auto addSet = [&](int set, int sets, double length, auto radial) {
        for (int i = 0; i < count; ++i) {
            double azimuth = 2 * kPi * (i + (double)set / sets) / count;
            double dx = c * std::cos(azimuth), dy = c * std::sin(azimuth), dz = -s;
            wires.emplace_back();
            Along(0, 0, 0, dx, dy, dz, length, -1, radial, &wires.back());
            mirrors.emplace_back();
            Along(0, 0, 0, -dx, -dy, -dz, length, 1, radial, &mirrors.back());
        }
    };
    if (input->trappedRadials) {
        // One set, each radial carrying its share of the current as a trapped arm does.
        PlanInput trapped = TrappedRadial(input);
        Arm radialArm, radialQuadrature;
        WalkAll(&trapped, input->radialLengths, arm->band, frequency, &radialArm);
        Quadrature(&radialArm, &radialQuadrature);
        auto radial = [&](double d, Complex* value, Complex* slope) {
            for (int j = 0; j < radialArm.count; ++j) {
                if (d >= radialArm.innerEnd[j] && d <= radialArm.outerEnd[j]) {
                    *value =
                        Complex(CurrentAt(&radialArm, j, d), CurrentAt(&radialQuadrature, j, d)) /
                        (double)count;
                    *slope = Complex(SlopeAt(&radialArm, j, d), SlopeAt(&radialQuadrature, j, d)) /
                             (double)count;
                    return;
                }
            }
            *value = *slope = 0;
        };
        addSet(0, 1, radialArm.outerEnd[radialArm.count - 1], radial);
    }
    // Each band's set: each radial's current from the hub out, its share of the feed's
    // current at its foot; the path runs in towards the hub. Its mirror runs on from the hub.
    int sets = input->bandCount;
    for (int set = 0; set < sets && !input->trappedRadials; ++set) {
        double z0, beta, tipAngle, length = input->radialLengths[set];
        RadialLine(input, length, frequency, &z0, &beta, &tipAngle);
        double foot = std::sin(beta * length + tipAngle);
        Complex share = shares[set] / (double)count;
        auto radial = [&](double d, Complex* value, Complex* slope) {
            double angle = beta * (length - d) + tipAngle;
            *value = share * (std::sin(angle) / foot);
            *slope = share * (-beta * std::cos(angle) / foot);
        };
        addSet(set, sets, length, radial);
    }
    // The couplings of every wire with every other, less each wire's with its collinear
    // mirror, which its line model holds.
    Complex coupling = 0;
    for (size_t w = 0; w < wires.size(); ++w) {
        for (size_t v = 0; v < wires.size(); ++v) {
            if (v != w)
                coupling += Pairs(wires[w], wires[v], k, 1, 1, 1, 0, false);
        }
        coupling -= Pairs(wires[w], mirrors[w], k, 1, 1, 1, 0, false);
    }
    // The radiated power of the whole current, and the ground's image of it: horizontal
    // currents mirrored times the ground's reflection, vertical ones against it.
    std::vector<SpacePoint> all;
    for (const auto& wire : wires)
        all.insert(all.end(), wire.begin(), wire.end());
    *radiation = Pairs(all, all, k, 1, 1, 1, 0, true).real();
    Complex ground = 0;
    if (input->height > 0) {
        Complex gamma = GroundReflection(frequency);
        ground = Pairs(all, all, k, gamma, -gamma, gamma, 2 * input->height, false);
    }
    // The radiation's share of the couplings is in radiation already.
    return Complex(0, coupling.imag()) + ground;
}

} // namespace planmodel

double RadialLength(const PlanInput* input, double frequency) {
    double length = PLAN_LIGHT_SPEED / frequency / 4;
    for (int i = 0; i < 60; ++i) {
        double z0, beta, tip;
        planmodel::RadialLine(input, length, frequency, &z0, &beta, &tip);
        length = (planmodel::kPi / 2 - tip) / beta;
    }
    return length;
}

void TrappedRadialSections(const PlanInput* input, PlanResult* result) {
    PlanInput radial = planmodel::TrappedRadial(input);
    SolvePlan(&radial, result);
}

#include "calc/plan/model.h"

#include <cmath>
#include <vector>

namespace planmodel {

namespace {

// A point of the current's path from one wire end through the feed to the other, in the
// plane of the antenna: across (x) and up (z) from the feed, the path's direction there,
// the current (per 1 A at the feed), its derivative along the path, and the length it
// stands for.
struct PathPoint {
    double x, z;
    double tx, tz;
    double current, slope;
    double length;
};

// The points of both legs, each leg drooping by droop below the horizontal, the path running
// from the left leg's end inwards and out along the right leg. part picks the current in
// phase with the feed's (0) or in quadrature (1).
void Legs(const Arm* arm, double droop, int part, std::vector<PathPoint>* left,
          std::vector<PathPoint>* right) {
    Arm quadrature;
    const Arm* current = arm;
    if (part == 1) {
        Quadrature(arm, &quadrature);
        current = &quadrature;
    }
    double c = std::cos(droop), s = std::sin(droop);
    double wavelength = 2 * kPi / arm->k0;
    left->clear();
    right->clear();
    for (int j = 0; j < arm->count; ++j) {
        double length = arm->outerEnd[j] - arm->innerEnd[j];
        if (length <= 0 || current->amp[j] == 0)
            continue;
        int steps = (int)std::ceil(length / (wavelength / 100)) + 2;
        double h = length / steps;
        for (int i = 0; i < steps; ++i) {
            double d = arm->innerEnd[j] + (i + 0.5) * h;
            double value = CurrentAt(current, j, d), slope = SlopeAt(current, j, d);
            // Outwards along the right leg the path follows the distance from the feed;
            // along the left leg it runs against it.
            right->push_back({d * c, -d * s, c, -s, value, slope, h});
            left->push_back({-d * c, -d * s, c, s, value, -slope, h});
        }
    }
}

// The reaction of the current at b with the current at a, in three parts: the currents'
// horizontal and vertical parts and their charges, each summed over the pairs as
// (j eta k / 4 pi) [t_a t_b I_a I_b, or I'_a I'_b / k^2] G(R). With image, b stands at its
// mirror image 2 height below it (depth 2 height below the feed's plane).
struct Reactions {
    Complex horizontal, vertical, charge;

    // The whole: the horizontal and vertical currents weighed by h and v, the charges by c.
    Complex Weighed(Complex h, Complex v, Complex c) const {
        return h * horizontal + v * vertical - c * charge;
    }
};

Reactions PairSum(const std::vector<PathPoint>& a, const std::vector<PathPoint>& b, double k,
                  double imageDepth) {
    Complex h = 0, v = 0, c = 0;
    for (const PathPoint& p : a) {
        for (const PathPoint& q : b) {
            double qz = imageDepth > 0 ? -imageDepth - q.z : q.z;
            double dx = p.x - q.x, dz = p.z - qz;
            double r = std::sqrt(dx * dx + dz * dz);
            Complex g = std::exp(Complex(0, -k * r)) * (p.length * q.length / r);
            h += (p.tx * q.tx * p.current * q.current) * g;
            v += (p.tz * q.tz * p.current * q.current) * g;
            c += (p.slope * q.slope / (k * k)) * g;
        }
    }
    Complex scale(0, kEta * k / (4 * kPi));
    return {scale * h, scale * v, scale * c};
}

} // namespace

Complex ShapeImpedance(const PlanInput* input, const Arm* arm, double frequency) {
    if (input->shape != PLAN_INVERTED_V || !(input->droop > 0))
        return 0;
    double k = arm->k0;
    Complex total = 0;
    for (int part = 0; part < 2; ++part) {
        std::vector<PathPoint> left, right, flatLeft, flatRight;
        Legs(arm, input->droop, part, &left, &right);
        if (left.empty())
            continue;
        Legs(arm, 0, part, &flatLeft, &flatRight);
        // The legs' coupling, both ways, less the straight line's, which the line model
        // already holds.
        total += 2.0 * (PairSum(left, right, k, 0).Weighed(1, 1, 1) -
                        PairSum(flatLeft, flatRight, k, 0).Weighed(1, 1, 1));
        if (input->height > 0) {
            // The ground's image of the sloping legs, less that of the straight line, which
            // the ground's term already holds: horizontal currents mirrored times the
            // ground's reflection, vertical ones against it, the charges as the horizontal
            // currents.
            Complex gamma = GroundReflection(frequency);
            std::vector<PathPoint> all(left), flat(flatLeft);
            all.insert(all.end(), right.begin(), right.end());
            flat.insert(flat.end(), flatRight.begin(), flatRight.end());
            double depth = 2 * input->height;
            Complex image = PairSum(all, all, k, depth).Weighed(gamma, -gamma, gamma);
            Complex flatImage = PairSum(flat, flat, k, depth).Weighed(gamma, -gamma, gamma);
            total += image - flatImage;
        }
    }
    return total;
}

} // namespace planmodel

#include "calc/plan/model.h"

#include <cmath>

namespace planmodel {

namespace {

// G = exp(-jkR)/R and its derivative along the source coordinate, for an axial distance dz
// (field point minus source point) and a radial distance rho. With smoothOnly, only the
// imaginary parts, which stay finite as R goes to 0 and carry the radiated power.
void Kernel(double k, double dz, double rho, bool smoothOnly, Complex* g, Complex* dg) {
    double r = std::sqrt(dz * dz + rho * rho);
    double kr = k * r;
    double imG, imD;
    if (kr < 1e-2) {
        double kr2 = kr * kr;
        imG = -k * (1 - kr2 / 6);
        imD = dz * k * k * k * (-1.0 / 3 + kr2 / 30);
    } else {
        imG = -std::sin(kr) / r;
        imD = dz * (kr * std::cos(kr) - std::sin(kr)) / (r * r * r);
    }
    if (smoothOnly) {
        *g = Complex(0, imG);
        *dg = Complex(0, imD);
        return;
    }
    *g = Complex(std::cos(kr) / r, imG);
    *dg = Complex(dz * (std::cos(kr) + kr * std::sin(kr)) / (r * r * r), imD);
}

// E_z at (rho, z) of the whole dipole carrying the arm's current on both arms: for
// sinusoidal pieces the field is a sum over the ends of the pieces.
Complex FieldZ(const Arm* arm, double rho, double z, bool smoothOnly) {
    // The current's wave number is the line's; the fields travel at free space's. (Where
    // insulation slows the line the two differ by a few percent, and the sum over the
    // pieces' ends leaves out a small term along them.)
    double k = arm->k0;
    Complex sum = 0;
    for (int j = 0; j < arm->count; ++j) {
        if (arm->outerEnd[j] <= arm->innerEnd[j] || arm->amp[j] == 0)
            continue;
        for (int side = -1; side <= 1; side += 2) {
            // Right arm: [inner, outer], the current's slope as is; left arm mirrored.
            double ends[2] = {arm->innerEnd[j], arm->outerEnd[j]};
            for (int e = 0; e < 2; ++e) {
                double at = ends[e];
                double current = CurrentAt(arm, j, at);
                double slope = SlopeAt(arm, j, at) * side;
                double source = side * at;
                // On the right arm the interval runs inner -> outer, on the left outer -> inner
                // in increasing z'.
                double sign = (e == 1) == (side == 1) ? 1.0 : -1.0;
                Complex g, dg;
                Kernel(k, z - source, rho, smoothOnly, &g, &dg);
                sum += sign * (current * dg - slope * g);
            }
        }
    }
    return Complex(0, -kEta / (4 * kPi * k)) * sum;
}

// -integral over the dipole of the field E_z(rho, z) of the source's current (amp) times the

} // namespace

// arm's current (amp): the impedance that the source's current induces in the arm's at
// distance rho, per 1 A of each.
Complex Reaction(const Arm* source, const Arm* arm, double rho, bool smoothOnly) {
    double wavelength = 2 * kPi / arm->beta;
    Complex total = 0;
    for (int j = 0; j < arm->count; ++j) {
        double length = arm->outerEnd[j] - arm->innerEnd[j];
        if (length <= 0 || arm->amp[j] == 0)
            continue;
        int steps = (int)std::ceil(length / (wavelength / 200)) + 2;
        double h = length / steps;
        for (int i = 0; i < steps; ++i) {
            double z = arm->innerEnd[j] + (i + 0.5) * h;
            double current = CurrentAt(arm, j, z);
            // Both arms: the field is the same at z and -z.
            total += 2.0 * h * current * FieldZ(source, rho, z, smoothOnly);
        }
    }
    return -total;
}

// The impedance (per 1 A at the feed) that a dipole with the arm's current induces at
// distance rho, from the power: for a current a + j b (a and b real) the product with the
// conjugate has no terms in a b, the kernel being symmetric, and the two parts add.
Complex InducedImpedance(const Arm* arm, double rho, bool smoothOnly) {
    Complex total = Reaction(arm, arm, rho, smoothOnly);
    for (int j = 0; j < arm->count; ++j) {
        if (arm->quad[j] != 0) {
            Arm quadrature;
            Quadrature(arm, &quadrature);
            return total + Reaction(&quadrature, &quadrature, rho, smoothOnly);
        }
    }
    return total;
}

// The current beyond the band's own trap, which Walk leaves at zero. Taken as one mode: the
// lossless line's standing wave there (its amplitudes through the further traps continued),
// amplitude A, s = sin(theta) at the trap, theta the line's angle there. Its reaction with
// the rest of the dipole (both arms) sets A:
//   A (Z22 + 2 s^2 Zt) = 2 s V - Z21,
// V the line's voltage at the end of the inner part, Zt the lossy trap's impedance, Z22 the
// mode's own impedance: the induced EMF's radiation resistance and the line's reactance
// -2 z0 s cos(theta); Z21 the radiating (smooth) part of the inner current's mutual
// impedance with the mode, the part of its field that the line's voltage leaves out.
// Through the trap flows A s. Where the wire beyond is a whole number of half waves, s is
// about 0, nothing is conducted, and the mode is a parasitic element excited by the field
// alone: its radiation resistance keeps A finite. (The end correction's angle at the
// trap, which gives the inner part its resonance, carries no current through the trap.)
void Beyond(const PlanInput* input, double frequency, Arm* arm) {
    int b = arm->band, n = arm->count;
    if (b + 1 >= n)
        return;
    Arm inner = *arm, shape = *arm;
    for (int j = 0; j < n; ++j)
        shape.amp[j] = j <= b ? 0.0 : j == b + 1 ? 1.0 : shape.amp[j - 1] * Continued(arm, j - 1);
    double s = std::sin(arm->innerAngle[b + 1]);
    Complex own(Reaction(&shape, &shape, input->wireRadius, true).real(),
                -2 * arm->z0 * s * std::cos(arm->innerAngle[b + 1]));
    double mutual = Reaction(&inner, &shape, input->wireRadius, true).real();
    const PlanTrap* trap = &input->traps[b];
    double x = TrapReactance(trap, frequency);
    Complex trapImpedance =
        1.0 / Complex(1.0 / TrapResistance(trap), std::isinf(x) ? 0.0 : -1.0 / x);
    Complex voltage(0, -arm->z0 * arm->amp[b] * std::cos(arm->outerAngle[b]));
    Complex denominator = own + 2 * s * s * trapImpedance;
    Complex amplitude = std::abs(denominator) > 0 ? (2 * s * voltage - mutual) / denominator : 0.0;
    for (int j = b + 1; j < n; ++j) {
        arm->amp[j] = amplitude.real() * shape.amp[j];
        arm->quad[j] = amplitude.imag() * shape.amp[j];
    }
}

// Walk with the current beyond the band's own trap.
void WalkAll(const PlanInput* input, const double* sections, int band, double frequency, Arm* arm) {
    Walk(input, sections, band, frequency, arm);
    Beyond(input, frequency, arm);
}

} // namespace planmodel

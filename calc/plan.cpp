#include "calc/plan.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "calc/trap.h"

#include <cmath>
#include <complex>

namespace {

typedef std::complex<double> Complex;

const double kPi = 3.141592653589793;
const double kEta = 376.730313668;         // impedance of free space, Ohm
const double kEpsilon0 = 8.8541878128e-12; // F/m
const double kMu0 = 1.25663706212e-6;      // H/m
const double kCopper = 5.8e7;              // S/m

// One arm on one band at one frequency: the angle and the current amplitude on each
// section. On section j, at distance z from the feed, the current is
// (amp[j] + j quad[j]) * sin(outerAngle[j] + beta * (outerEnd[j] - z)) and the voltage
// -j z0 (amp[j] + j quad[j]) cos(...). Up to the band's own trap the current is in phase
// with the feed's (quad 0); Beyond finds the current past that trap.
struct Arm {
    int count;
    int band;
    double z0;
    double beta;
    double feedAngle;
    double innerEnd[PLAN_MAX_BANDS];
    double outerEnd[PLAN_MAX_BANDS];
    double outerAngle[PLAN_MAX_BANDS];
    double innerAngle[PLAN_MAX_BANDS];
    double amp[PLAN_MAX_BANDS];
    double quad[PLAN_MAX_BANDS];
};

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

// The ratio of the sine amplitudes either side of trap j when the current through it is
// continuous: the lossless line's.
double Continued(const Arm* arm, int j) {
    double outer = std::sin(arm->innerAngle[j + 1]);
    return std::fabs(outer) > 1e-12 ? std::sin(arm->outerAngle[j]) / outer : 0.0;
}

double TrapResistance(const PlanTrap* trap) {
    double w0 = 1.0 / std::sqrt(trap->inductance * trap->capacitance);
    return trap->q * w0 * trap->inductance;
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
    arm->z0 = ArmImpedance(active, input->wireRadius);
    arm->beta = 2 * kPi * frequency / PLAN_LIGHT_SPEED;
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
// voltage across it.
double TrapVoltage(const Arm* arm, int t) {
    Complex inside(arm->amp[t], arm->quad[t]), outside(arm->amp[t + 1], arm->quad[t + 1]);
    return arm->z0 * std::abs(inside * std::cos(arm->outerAngle[t]) -
                              outside * std::cos(arm->innerAngle[t + 1]));
}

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
    double k = arm->beta;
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

Complex GroundReflection(double frequency) {
    double w = 2 * kPi * frequency;
    Complex eps(PLAN_GROUND_PERMITTIVITY, -PLAN_GROUND_CONDUCTIVITY / (w * kEpsilon0));
    Complex root = std::sqrt(eps);
    return (1.0 - root) / (1.0 + root);
}

Complex GroundImpedance(const PlanInput* input, const Arm* arm, double frequency) {
    if (!(input->height > 0))
        return 0;
    return GroundReflection(frequency) * InducedImpedance(arm, 2 * input->height, false);
}

// The angle at the feed where the dipole's reactance with the ground's is zero:
// 2 z0 cot(theta) = groundReactance.
double TargetAngle(double z0, double groundReactance) {
    return kPi / 2 - std::atan(groundReactance / (2 * z0));
}

// feed angle minus the angle of resonance on band at frequency.
double Detune(const PlanInput* input, const double* sections, int band, double frequency,
              double groundReactance) {
    Arm arm;
    Walk(input, sections, band, frequency, &arm);
    return arm.feedAngle - TargetAngle(arm.z0, groundReactance);
}

// Resonance of band with the ground's reactance held fixed; 0 when none within 10 %.
double Resonance(const PlanInput* input, const double* sections, int band, double groundReactance) {
    double target = input->bands[band];
    // Scan outwards from the target for the nearest rise through zero.
    const int steps = 40;
    double step = 0.1 * target / steps;
    for (int i = 0; i < steps; ++i) {
        for (int direction = 1; direction >= -1; direction -= 2) {
            double a = target + direction * i * step;
            double b = a + direction * step;
            double lo = std::min(a, b), hi = std::max(a, b);
            double dlo = Detune(input, sections, band, lo, groundReactance);
            double dhi = Detune(input, sections, band, hi, groundReactance);
            if (!(dlo <= 0 && dhi > 0) || dhi - dlo > 1.0)
                continue; // no rise here, or a jump at a trap's own frequency
            for (int it = 0; it < 60; ++it) {
                double mid = 0.5 * (lo + hi);
                if (Detune(input, sections, band, mid, groundReactance) <= 0)
                    lo = mid;
                else
                    hi = mid;
            }
            return 0.5 * (lo + hi);
        }
    }
    return 0;
}

} // namespace

double TrapReactance(const PlanTrap* trap, double frequency) {
    double w = 2 * kPi * frequency;
    double ratio = w * w * trap->inductance * trap->capacitance;
    if (ratio == 1)
        return INFINITY;
    return w * trap->inductance / (1 - ratio);
}

PlanTrap CoaxTrapTerminals(double windingInductance, double cableCapacitance, double q) {
    PlanTrap trap = {4 * windingInductance, cableCapacitance / 4, q};
    return trap;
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
    Complex ground = GroundImpedance(input, &arm, frequency);
    double c = std::cos(arm.feedAngle), s = std::sin(arm.feedAngle);
    *re = radiation + loss + ground.real();
    *im = -2 * arm.z0 * c / s + ground.imag();
}

namespace {

// Bands strictly decreasing and positive, a count in range, a positive radius, a height not
// below zero, traps of positive L, C and Q.
bool ValidInput(const PlanInput* input) {
    int n = input->bandCount;
    if (n < 1 || n > PLAN_MAX_BANDS || !(input->wireRadius > 0) || !(input->height >= 0))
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
        if (!(input->height > 0))
            return;
        double change = 0;
        for (int i = 0; i < n; ++i) {
            Arm arm;
            WalkAll(input, s, i, input->bands[i], &arm);
            double x = GroundImpedance(input, &arm, input->bands[i]).imag();
            change = std::max(change, std::fabs(x - result->groundReactance[i]));
            result->groundReactance[i] = x;
        }
        if (change < 1e-3)
            return;
    }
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

int FeedDoubts(const PlanInput* input, const double* sections, int band) {
    int doubts = 0;
    double f = input->bands[band];
    if (input->height > 0 && input->height < PLAN_LOW_HEIGHT * PLAN_LIGHT_SPEED / f)
        doubts |= PLAN_DOUBT_LOW;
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

bool DesignCoaxTrap(double frequency, double formdiam, double coaxdiam, double capunit, bool metric,
                    TrapResults* texts, double* windingInductance, double* cableCapacitance) {
    TrapDesign design = g_design;
    TrapResults results = g_results;
    g_design.frequency = frequency;
    g_design.formdiam = formdiam;
    g_design.coaxdiam = coaxdiam;
    g_design.capunit = capunit;
    g_design.metric = metric;
    g_results = TrapResults();
    SolveTrap();
    *texts = g_results;
    g_design = design;
    g_results = results;
    if (texts->turns[0] == '\0')
        return false;
    double c = ReadNumber(texts->capacitance) * 1e-12;
    double w = 2 * kPi * frequency * 1e6;
    if (!(c > 0) || !std::isfinite(c))
        return false;
    *cableCapacitance = c;
    *windingInductance = 1.0 / (w * w * c);
    return true;
}

void BuiltCoaxTrap(double turns, double cableLength, double formdiam, double coaxdiam,
                   double capunit, bool metric, double* windingInductance,
                   double* cableCapacitance) {
    // In inches and pF per foot, as the trap solver works.
    if (metric) {
        formdiam = formdiam * INCHES_PER_CM;
        coaxdiam = coaxdiam * INCHES_PER_CM;
        cableLength = cableLength * INCHES_PER_CM;
        capunit = capunit * METRES_PER_FOOT;
    }
    *windingInductance = WheelerInductance(formdiam + coaxdiam, turns, coaxdiam * turns) * 1e-6;
    *cableCapacitance = cableLength * capunit / 12 * 1e-12;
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
    if (!(input->height > 0))
        return;
    for (int i = 0; i < n; ++i) {
        Arm arm;
        WalkAll(input, result->sections, i, input->bands[i], &arm);
        result->groundReactance[i] = GroundImpedance(input, &arm, input->bands[i]).imag();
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

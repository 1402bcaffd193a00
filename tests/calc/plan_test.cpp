// The trap dipole model: traps, the loaded line, the plan and what follows from it.
#include "calc/design.h"
#include "calc/plan/plan.h"
#include "calc/trap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

const double kPi = 3.141592653589793;
const double kRadius14 = 0.001628 / 2;

PlanInput CoaxPlan(double upper, double lower, double height) {
    PlanInput in = {};
    in.bandCount = 2;
    in.bands[0] = upper;
    in.bands[1] = lower;
    TrapResults texts;
    double l, c;
    EXPECT_TRUE(DesignCoaxTrap(upper / 1e6, 1.625, 0.195, 29.667, false, &texts, &l, &c));
    in.traps[0] = CoaxTrapTerminals(l, c, 100);
    in.wireRadius = kRadius14;
    in.height = height;
    return in;
}

TEST(PlanTrap, ReactanceIsInductiveBelowAndCapacitiveAboveResonance) {
    PlanTrap trap = {10e-6, 50e-12, 100};
    double f0 = 1 / (2 * kPi * std::sqrt(10e-6 * 50e-12));
    struct {
        double ratio;
        double expected; // in units of w0 L
    } cases[] = {{0.5, 0.5 / 0.75}, {0.9, 0.9 / 0.19}, {1.1, -1.1 / 0.21}, {2.0, -2.0 / 3}};
    for (const auto& c : cases) {
        double w0l = 2 * kPi * f0 * 10e-6;
        EXPECT_NEAR(TrapReactance(&trap, c.ratio * f0) / w0l, c.expected, 1e-9) << c.ratio;
    }
    EXPECT_NEAR(TrapReactance(&trap, 1e3) / (2 * kPi * 1e3 * 10e-6), 1, 1e-6);
}

TEST(PlanTrap, CoaxTerminalsSeeFourTimesTheWindingAtTheSameResonance) {
    PlanTrap t = CoaxTrapTerminals(3.3e-6, 150e-12, 120);
    EXPECT_DOUBLE_EQ(t.inductance, 4 * 3.3e-6);
    EXPECT_DOUBLE_EQ(t.capacitance, 150e-12 / 4);
    EXPECT_DOUBLE_EQ(t.q, 120);
    PlanTrap winding = {3.3e-6, 150e-12, 120};
    // Off resonance the terminals show four times the winding's reactance.
    EXPECT_NEAR(TrapReactance(&t, 3e6) / TrapReactance(&winding, 3e6), 4, 1e-12);
}

TEST(PlanTrap, CoaxTrapComesFromTheTrapSolverAndLeavesItsStateAlone) {
    g_design.frequency = 1.0;
    strcpy(g_results.turns, "keep");
    TrapResults texts;
    double l, c;
    ASSERT_TRUE(DesignCoaxTrap(7.1, 1.625, 0.195, 29.667, false, &texts, &l, &c));
    EXPECT_STREQ(texts.turns, "10.71");
    EXPECT_STREQ(texts.cableLength, "62.23");
    EXPECT_NEAR(1 / (2 * kPi * std::sqrt(l * c)), 7.1e6, 1e-3);
    EXPECT_NEAR(c, 153.84e-12, 1e-18);
    EXPECT_EQ(g_design.frequency, 1.0);
    EXPECT_STREQ(g_results.turns, "keep");
    // Metric takes cm and pF per metre and prints cm.
    ASSERT_TRUE(DesignCoaxTrap(7.1, 4.1275, 0.4953, 97.332677164965, true, &texts, &l, &c));
    EXPECT_STREQ(texts.turns, "10.71");
    EXPECT_FALSE(DesignCoaxTrap(INFINITY, 1.625, 0.195, 29.667, false, &texts, &l, &c));
}

TEST(PlanLine, ArmImpedance) {
    EXPECT_NEAR(ArmImpedance(10, 0.001), 60 * (std::log(20000.0) - 1), 1e-9);
    EXPECT_GT(ArmImpedance(20, 0.001), ArmImpedance(10, 0.001));
}

TEST(PlanSolve, PlainDipoleIsAShortenedHalfWaveOfAboutSeventyOhm) {
    PlanInput in = {};
    in.bandCount = 1;
    in.bands[0] = 14.2e6;
    in.wireRadius = 0.001;
    PlanResult r;
    SolvePlan(&in, &r);
    ASSERT_EQ(r.status, PLAN_OK);
    double quarter = PLAN_LIGHT_SPEED / 14.2e6 / 4;
    EXPECT_GT(r.sections[0], 0.95 * quarter);
    EXPECT_LT(r.sections[0], 0.98 * quarter);
    EXPECT_NEAR(FeedAngle(&in, r.sections, 0, 14.2e6), kPi / 2, 1e-9);
    double re, im;
    FeedImpedance(&in, r.sections, 0, 14.2e6, &re, &im);
    EXPECT_NEAR(im, 0, 1e-6);
    EXPECT_GT(re, 65);
    EXPECT_LT(re, 80);
    EXPECT_NEAR(PredictedResonance(&in, &r, r.sections, 0), 14.2e6, 1);
    // The current is 1 at the feed and falls to the tip.
    EXPECT_NEAR(ArmCurrent(&in, r.sections, 0, 14.2e6, 0), 1, 1e-9);
    EXPECT_LT(ArmCurrent(&in, r.sections, 0, 14.2e6, r.sections[0]), 0.1);
}

TEST(PlanSolve, EachBandResonatesAndTheTrapIsolatesTheOuterSection) {
    PlanInput in = CoaxPlan(7.1e6, 3.7e6, 0);
    PlanResult r;
    SolvePlan(&in, &r);
    ASSERT_EQ(r.status, PLAN_OK);
    for (int b = 0; b < 2; ++b)
        EXPECT_NEAR(PredictedResonance(&in, &r, r.sections, b), in.bands[b], 5) << b;
    // Loading: the arm is shorter than a quarter wave on the lower band, the inner section
    // a little shorter than a quarter wave on the upper.
    EXPECT_LT(r.sections[0] + r.sections[1], PLAN_LIGHT_SPEED / 3.7e6 / 4 * 0.9);
    EXPECT_LT(r.sections[0], PLAN_LIGHT_SPEED / 7.1e6 / 4);
    // The trap resonant on the upper band hides the outer section from it.
    double s[PLAN_MAX_BANDS] = {r.sections[0], r.sections[1] * 1.5};
    EXPECT_NEAR(FeedAngle(&in, s, 0, 7.1e6), kPi / 2, 1e-9);
    EXPECT_NE(FeedAngle(&in, s, 1, 3.7e6), FeedAngle(&in, r.sections, 1, 3.7e6));
}

TEST(PlanSolve, SensitivitiesFollowTheTrimmingRules) {
    PlanInput in = CoaxPlan(7.1e6, 3.7e6, 0);
    PlanResult r;
    SolvePlan(&in, &r);
    ASSERT_EQ(r.status, PLAN_OK);
    // Outer sections never move the higher band; an inner cut raises the lower band too.
    EXPECT_EQ(Sensitivity(&in, &r, 0, 1), 0);
    EXPECT_GT(Sensitivity(&in, &r, 0, 0), 0);
    EXPECT_GT(Sensitivity(&in, &r, 1, 0), 0);
    EXPECT_GT(Sensitivity(&in, &r, 1, 1), 0);
    // The table agrees with cutting 5 cm and solving again.
    double cut[PLAN_MAX_BANDS] = {r.sections[0], r.sections[1] - 0.05};
    double moved = PredictedResonance(&in, &r, cut, 1) - 3.7e6;
    EXPECT_NEAR(moved, Sensitivity(&in, &r, 1, 1) * 0.05, 0.03 * moved);
}

TEST(PlanSolve, GroundShiftsTheFeedAndFadesWithHeight) {
    PlanInput free = CoaxPlan(7.1e6, 3.7e6, 0);
    PlanInput low = CoaxPlan(7.1e6, 3.7e6, 12);
    PlanInput high = CoaxPlan(7.1e6, 3.7e6, 400);
    PlanResult rf, rl, rh;
    SolvePlan(&free, &rf);
    SolvePlan(&low, &rl);
    SolvePlan(&high, &rh);
    ASSERT_EQ(rl.status, PLAN_OK);
    ASSERT_EQ(rh.status, PLAN_OK);
    EXPECT_GT(std::fabs(rl.groundReactance[1]), 5);
    EXPECT_LT(std::fabs(rh.groundReactance[1]), 1);
    EXPECT_GT(std::fabs(rl.sections[1] - rf.sections[1]), 0.02);
    // The plan over ground still resonates on every band with the ground included.
    for (int b = 0; b < 2; ++b) {
        double re, im;
        FeedImpedance(&low, rl.sections, b, low.bands[b], &re, &im);
        EXPECT_NEAR(im, 0, 0.05) << b;
    }
}

// Insulation slows the wave along the wire: every section is shorter, the more so the
// thicker and the higher its permittivity; insulation with the permittivity of air changes
// nothing; the resonances still land on the bands.
TEST(PlanSolve, InsulationShortensEverySection) {
    PlanInput bare = CoaxPlan(14.2e6, 7.1e6, 0);
    PlanResult bareResult;
    SolvePlan(&bare, &bareResult);
    ASSERT_EQ(bareResult.status, PLAN_OK);
    struct {
        double mm, permittivity, lowest, highest; // the sections' length as a fraction of bare
    } cases[] = {
        {0.5, 1.0, 1.0, 1.0},     // air
        {0.5, 3.5, 0.975, 0.99},  // PVC
        {1.0, 2.3, 0.97, 0.99},   // PE
        {1.0, 3.5, 0.965, 0.985}, // thick PVC
    };
    double before = 1;
    for (const auto& c : cases) {
        PlanInput in = bare;
        in.insulation = c.mm / 1000;
        in.permittivity = c.permittivity;
        PlanResult r;
        SolvePlan(&in, &r);
        ASSERT_EQ(r.status, PLAN_OK) << c.mm << " " << c.permittivity;
        for (int i = 0; i < 2; ++i) {
            double ratio = r.sections[i] / bareResult.sections[i];
            EXPECT_GE(ratio, c.lowest) << c.mm << " " << c.permittivity << " section " << i;
            EXPECT_LE(ratio, c.highest) << c.mm << " " << c.permittivity << " section " << i;
            EXPECT_NEAR(PredictedResonance(&in, &r, r.sections, i) / in.bands[i], 1, 1e-6);
        }
        double total =
            (r.sections[0] + r.sections[1]) / (bareResult.sections[0] + bareResult.sections[1]);
        if (c.permittivity > 1) {
            EXPECT_LT(total, before) << c.mm << " " << c.permittivity;
        }
        before = total;
    }
    // Inductance per metre of 0.5 mm PVC on AWG 14: 2e-7 (1 - 1/3.5) ln(1.3141 / 0.8141).
    EXPECT_NEAR(InsulationInductance(kRadius14, 0.5e-3, 3.5), 6.84e-8, 0.01e-8);
    PlanInput wrong = bare;
    wrong.insulation = 0.5e-3;
    wrong.permittivity = 0.5;
    PlanResult r;
    SolvePlan(&wrong, &r);
    EXPECT_EQ(r.status, PLAN_BAD_INPUT);
}

// A vertical's radial is cut as the open wire resonates: the plain dipole's arm of its band
// (the same line and end correction), about 0.243 wavelength, shorter with insulation.
TEST(PlanSolve, RadialsAreCutAsTheOpenWireResonates) {
    for (double mhz : {3.7, 7.1, 14.2, 28.4}) {
        PlanInput in = {};
        in.bandCount = 1;
        in.bands[0] = mhz * 1e6;
        in.wireRadius = kRadius14;
        PlanResult dipole;
        SolvePlan(&in, &dipole);
        ASSERT_EQ(dipole.status, PLAN_OK);
        double radial = RadialLength(&in, in.bands[0]);
        EXPECT_NEAR(radial / dipole.sections[0], 1, 1e-9) << mhz;
        double wavelengths = radial * in.bands[0] / PLAN_LIGHT_SPEED;
        EXPECT_GT(wavelengths, 0.240) << mhz;
        EXPECT_LT(wavelengths, 0.246) << mhz;
        in.insulation = 0.5e-3;
        in.permittivity = 3.5;
        EXPECT_LT(RadialLength(&in, in.bands[0]), radial * 0.99) << mhz;
    }
}

// A trapped radial resonates alone on each band as a free-space arm of the same wire and
// traps: one band's is the plain radial; a vertical on them plans every band to resonance;
// only a vertical on radials has them.
TEST(PlanSolve, TrappedRadialsResonateAsTheArmOfTheirTraps) {
    PlanInput one = {};
    one.bandCount = 1;
    one.bands[0] = 7.1e6;
    one.wireRadius = kRadius14;
    one.shape = PLAN_VERTICAL;
    one.height = 7;
    one.radials = 4;
    one.trappedRadials = true;
    PlanResult radial;
    TrappedRadialSections(&one, &radial);
    ASSERT_EQ(radial.status, PLAN_OK);
    EXPECT_NEAR(radial.sections[0] / RadialLength(&one, 7.1e6), 1, 1e-9);

    PlanInput free = CoaxPlan(14.2e6, 7.1e6, 0);
    PlanResult arm;
    SolvePlan(&free, &arm);
    PlanInput in = CoaxPlan(14.2e6, 7.1e6, 7);
    in.shape = PLAN_VERTICAL;
    in.radials = 4;
    in.radialDroop = 30 * kPi / 180;
    in.trappedRadials = true;
    TrappedRadialSections(&in, &radial);
    ASSERT_EQ(radial.status, PLAN_OK);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(radial.sections[k], arm.sections[k], 1e-9) << k;
        in.radialLengths[k] = radial.sections[k];
    }
    PlanResult r;
    SolvePlan(&in, &r);
    ASSERT_EQ(r.status, PLAN_OK);
    for (int b = 0; b < 2; ++b)
        EXPECT_NEAR(PredictedResonance(&in, &r, r.sections, b) / in.bands[b], 1, 1e-6) << b;

    PlanInput dipole = CoaxPlan(14.2e6, 7.1e6, 0);
    dipole.trappedRadials = true;
    SolvePlan(&dipole, &r);
    EXPECT_EQ(r.status, PLAN_BAD_INPUT);
}

TEST(PlanSolve, RefusesBandsOutOfOrderAndSectionsBelowZero) {
    PlanInput in = CoaxPlan(7.1e6, 3.7e6, 0);
    PlanResult r;
    PlanInput twice = in;
    twice.bands[1] = twice.bands[0];
    SolvePlan(&twice, &r);
    EXPECT_EQ(r.status, PLAN_BAD_INPUT);
    PlanInput none = in;
    none.bandCount = 0;
    SolvePlan(&none, &r);
    EXPECT_EQ(r.status, PLAN_BAD_INPUT);
    // A 1 mH trap loads the lower band far past a quarter wave: no section reaches it.
    PlanInput heavy = in;
    heavy.traps[0].inductance = 1e-3;
    heavy.traps[0].capacitance = 1 / (std::pow(2 * kPi * 7.1e6, 2) * 1e-3);
    SolvePlan(&heavy, &r);
    EXPECT_EQ(r.status, PLAN_TOO_SHORT);
    EXPECT_EQ(r.failedBand, 1);
}

TEST(PlanStress, TrapVoltageGrowsWithTheRootOfThePower) {
    PlanInput in = CoaxPlan(7.1e6, 3.7e6, 0);
    PlanResult r;
    SolvePlan(&in, &r);
    double v100, p100, v400, p400;
    TrapStress(&in, &r, 0, 0, 100, &v100, &p100);
    TrapStress(&in, &r, 0, 0, 400, &v400, &p400);
    EXPECT_NEAR(v400, 2 * v100, 1e-9 * v100);
    EXPECT_NEAR(p400, 4 * p100, 1e-9 * p100);
    // On its own band the trap holds off roughly the voltage at the end of a quarter wave.
    EXPECT_GT(v100, 300);
    EXPECT_LT(v100, 1500);
    EXPECT_LT(p100, 100);
}

// The model's feed resistance on a band it does not doubt lies within these times NEC-2's
// (the README's figure, from two random sweeps of planned antennas).
const double kNecLow = 0.6, kNecHigh = 1.65;

// A coax plan as trapplan makes it: traps from the trap solver for the bands above the
// lowest (shifted by shift %), the wire from its gauge, the height in metres.
PlanInput CoaxBands(const double* mhz, int count, double form, double coax, double cap,
                    double shift, int awg, double q, double height) {
    PlanInput in = {};
    in.bandCount = count;
    for (int i = 0; i < count; ++i)
        in.bands[i] = mhz[i] * 1e6;
    for (int i = 0; i + 1 < count; ++i) {
        TrapResults texts;
        double l, c;
        EXPECT_TRUE(
            DesignCoaxTrap(mhz[i] * (1 + shift / 100), form, coax, cap, false, &texts, &l, &c));
        in.traps[i] = CoaxTrapTerminals(l, c, q);
    }
    in.wireRadius = 0.127 * std::pow(92.0, (36 - awg) / 39.0) / 2000;
    in.height = height;
    return in;
}

// 1.85 and 14.2 MHz with the default cable and form: the 14.2 MHz trap's outer section is
// about 1.5 wavelengths on 14.2 MHz, a whole number of half waves, and the model's
// resistance there once came out at 25,625 Ohm (NEC-2: 57).
TEST(PlanFeed, ResistanceStaysNearNec2AsTheWireBeyondTheTrapPassesHalfWaves) {
    const double mhz[] = {14.2, 1.85};
    PlanInput in = CoaxBands(mhz, 2, 1.625, 0.195, 29.667, 0, 14, 100, 0);
    PlanResult r;
    SolvePlan(&in, &r);
    ASSERT_EQ(r.status, PLAN_OK);
    double wavelength = PLAN_LIGHT_SPEED / 14.2e6;
    EXPECT_NEAR(r.sections[1] / wavelength, 1.5, 0.01);
    // NEC-2's feed resistance on 14.2 MHz (converged deck, 1 cm trap and feed segments) with
    // the inner section as planned and the outer one this many wavelengths long; the model
    // leaves out most of the swing that the outer wire's field causes near its resonances,
    // and stays within the factor the README states.
    const struct {
        double outer; // wavelengths
        double nec;   // Ohm
    } cases[] = {{0.25, 87.6}, {0.45, 105.3}, {0.5, 56.0}, {0.55, 72.1}, {0.75, 89.1},
                 {1.0, 56.1},  {1.45, 101.7}, {1.5, 56.9}, {1.55, 71.0}, {2.0, 57.7}};
    for (const auto& c : cases) {
        double s[PLAN_MAX_BANDS] = {r.sections[0], c.outer * wavelength};
        double re, im;
        FeedImpedance(&in, s, 0, 14.2e6, &re, &im);
        EXPECT_GE(re, kNecLow * c.nec) << c.outer;
        EXPECT_LE(re, kNecHigh * c.nec) << c.outer;
        EXPECT_EQ(FeedDoubts(&in, s, 0), 0) << c.outer;
    }
    // Finite and bounded all the way through, at every length in between.
    for (double outer = 0.1; outer <= 2.2; outer += 0.005) {
        double s[PLAN_MAX_BANDS] = {r.sections[0], outer * wavelength};
        double re, im;
        FeedImpedance(&in, s, 0, 14.2e6, &re, &im);
        ASSERT_TRUE(re > 40 && re < 120) << outer << ": " << re;
        double v, p;
        PlanResult at = r;
        at.sections[1] = s[1];
        TrapStress(&in, &at, 0, 0, 100, &v, &p);
        ASSERT_TRUE(v > 100 && v < 2000) << outer << ": " << v << " V";
    }
}

// The bands of two random sweeps of planned antennas (444 plans) where the model's
// resistance lay farthest from NEC-2's (converged deck, at the band's frequency) among
// those it does not doubt.
TEST(PlanFeed, WorstBandsOfTheSweepStayWithinTheStatedFactorOfNec2) {
    const struct {
        double mhz[3];
        int count;
        double form, coax, cap, shift;
        int awg;
        double q, height; // m
        int band;
        double nec; // Ohm
    } cases[] = {
        {{7.099, 1.86}, 2, 1.71, 0.195, 29.667, -4.3, 11, 200, 4.7, 0, 66.1},
        {{21.349, 10.152, 1.84}, 3, 2.48, 0.242, 20.6, 0, 16, 300, 4.9, 1, 91.5},
        {{25.166, 14.336, 1.857}, 3, 1.25, 0.11, 30.8, 0, 11, 150, 0, 1, 117.2},
        {{18.041, 5.35}, 2, 1.56, 0.405, 29.5, 0, 11, 300, 10.7, 0, 101.0},
        {{24.931, 14.1, 1.847}, 3, 3.72, 0.195, 29.667, 0, 18, 300, 30.7, 1, 107.4},
        {{10.085, 7.037, 1.84}, 3, 3.68, 0.405, 29.5, 0, 14, 200, 8.4, 1, 56.5},
        {{17.988, 14.259, 3.736}, 3, 3.68, 0.405, 29.5, 0, 11, 100, 0, 1, 68.6},
        {{18.12, 14.339, 3.62}, 3, 2.96, 0.195, 29.667, 0, 12, 200, 15.1, 1, 57.5},
        {{28.682, 5.335}, 2, 1.66, 0.405, 29.5, -1.6, 21, 150, 0, 0, 87.8},
        {{21.359, 3.591, 1.859}, 3, 3.22, 0.405, 29.5, 9.1, 20, 100, 8.8, 0, 122.4},
    };
    for (const auto& c : cases) {
        PlanInput in =
            CoaxBands(c.mhz, c.count, c.form, c.coax, c.cap, c.shift, c.awg, c.q, c.height);
        PlanResult r;
        SolvePlan(&in, &r);
        ASSERT_EQ(r.status, PLAN_OK) << c.mhz[0];
        double re, im;
        FeedImpedance(&in, r.sections, c.band, in.bands[c.band], &re, &im);
        EXPECT_EQ(FeedDoubts(&in, r.sections, c.band), 0) << c.mhz[0];
        EXPECT_GE(re, kNecLow * c.nec) << c.mhz[0] << " MHz and below, band " << c.band + 1;
        EXPECT_LE(re, kNecHigh * c.nec) << c.mhz[0] << " MHz and below, band " << c.band + 1;
    }
}

TEST(PlanFeed, DoubtsNameLowHeightsAndHeavyLoading) {
    const double twoBands[] = {14.2, 1.85};
    struct {
        const char* what;
        PlanInput in;
        int band;
        int doubts;
    } cases[] = {
        {"free space", CoaxBands(twoBands, 2, 1.625, 0.195, 29.667, 0, 14, 100, 0), 1, 0},
        {"16 m: 0.1 wavelength on 1.85 MHz",
         CoaxBands(twoBands, 2, 1.625, 0.195, 29.667, 0, 14, 100, 16.3), 1, 0},
        {"12 m on 1.85 MHz", CoaxBands(twoBands, 2, 1.625, 0.195, 29.667, 0, 14, 100, 12), 1,
         PLAN_DOUBT_LOW},
        {"12 m on 14.2 MHz", CoaxBands(twoBands, 2, 1.625, 0.195, 29.667, 0, 14, 100, 12), 0, 0},
    };
    for (auto& c : cases) {
        PlanResult r;
        SolvePlan(&c.in, &r);
        ASSERT_EQ(r.status, PLAN_OK) << c.what;
        EXPECT_EQ(FeedDoubts(&c.in, r.sections, c.band), c.doubts) << c.what;
    }
    // 24.85, 21.14 and 3.78 MHz with lumped traps: the 24.85 MHz trap is only 15 % above
    // 21.14 MHz and loads it with 14 times the wire's impedance. NEC-2 finds no resonance
    // within 4 % of 21.14 MHz, and its resistance there is a third of the model's.
    PlanInput heavy = {};
    heavy.bandCount = 3;
    heavy.bands[0] = 24.852e6;
    heavy.bands[1] = 21.141e6;
    heavy.bands[2] = 3.784e6;
    heavy.traps[0] = {10.58e-6, 4.276e-12, 150};
    heavy.traps[1] = {2.02e-6, 26.25e-12, 150};
    heavy.wireRadius = 0.127 * std::pow(92.0, (36 - 15) / 39.0) / 2000;
    PlanResult r;
    SolvePlan(&heavy, &r);
    ASSERT_EQ(r.status, PLAN_OK);
    EXPECT_EQ(FeedDoubts(&heavy, r.sections, 0), 0);
    EXPECT_EQ(FeedDoubts(&heavy, r.sections, 1), PLAN_DOUBT_HEAVY_LOADING);
    EXPECT_EQ(FeedDoubts(&heavy, r.sections, 2), 0);
}

TEST(PlanSwr, StandingWaveRatio) {
    EXPECT_NEAR(StandingWaveRatio(50, 0), 1, 1e-12);
    EXPECT_NEAR(StandingWaveRatio(100, 0), 2, 1e-12);
    EXPECT_NEAR(StandingWaveRatio(25, 0), 2, 1e-12);
    EXPECT_GT(StandingWaveRatio(50, 50), 2);
}

} // namespace

// The NEC-2 deck of a plan read back card by card, and nec2c's output read.
#include "cli/plan_nec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One GW card cut down to what the tests check: the wire's two y ends, one height z (ReadDeck
// expects both ends' z to be equal) and its radius; the x ends are read and dropped.
struct Wire {
    int tag;
    double y1, y2, z;
    double radius;
};

// One LD type 1 card, a parallel load: its wire's tag and the resistance, inductance and
// capacitance in the order the card gives them.
struct Load {
    int tag;
    double r, l, c;
};

// What ReadDeck keeps of a deck. Wires and loads are parsed, while the ground and per-metre cards
// stay as whole lines so their exact text can be compared.
struct Deck {
    std::vector<Wire> wires;
    std::vector<Load> loads;
    std::vector<std::string> cards;    // every card's name, in order
    std::string ground;                // the GN card, whole
    std::vector<std::string> perMetre; // the LD 2 cards (loads per metre), whole
};

// Reads the deck one line at a time and files each line by its first word. A blank line still adds
// an empty name to cards. Any card other than GW, LD and GN is recorded only by name.
Deck ReadDeck(const std::string& text) {
    Deck deck;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string card;
        words >> card;
        deck.cards.push_back(card);
        if (card == "GW") {
            Wire w;
            int segments;
            double x1, x2, z2;
            // GW fields in order: tag, segment count, x1 y1 z1, x2 y2 z2, radius; z1 goes into w.z
            // and z2 is compared with it below.
            words >> w.tag >> segments >> x1 >> w.y1 >> w.z >> x2 >> w.y2 >> z2 >> w.radius;
            // Each wire must be one segment, so the number of GW cards is the deck's segment
            // count, which ADeckOfTooManySegmentsIsRefused relies on.
            EXPECT_EQ(segments, 1) << line;
            // The same height at both ends: every wire is level.
            EXPECT_EQ(w.z, z2) << line;
            deck.wires.push_back(w);
        } else if (card == "LD") {
            int type, tag, from, to;
            words >> type >> tag >> from >> to;
            // A per-metre load is kept whole; its values are parsed by the insulation test itself.
            if (type == 2)
                deck.perMetre.push_back(line);
            // A trap's load. Any other LD type is recorded only in cards.
            if (type == 1) {
                // Zero before reading, so a card cut short leaves the missing values at 0 instead
                // of garbage.
                Load load{tag, 0, 0, 0};
                words >> load.r >> load.l >> load.c;
                deck.loads.push_back(load);
            }
        } else if (card == "GN") {
            // Only the last GN card is kept; an empty ground means no GN card was written.
            deck.ground = line;
        }
    }
    return deck;
}

// A three-band coax plan (28.5, 21.2 and 14.15 MHz) with its short outer sections, where a
// segment is easily lost between the graded ends of a gap.
class NecDeckTest : public ::testing::Test {
  protected:
    // Starts from a default PlanInput each test, then sets three bands in hertz, two traps and the
    // wire radius in metres (the segments test names 0.000814 "AWG 14").
    void SetUp() override {
        input = PlanInput();
        input.bandCount = 3;
        input.bands[0] = 28.5e6;
        input.bands[1] = 21.2e6;
        input.bands[2] = 14.15e6;
        input.traps[0] = {2.512e-6, 12.41e-12, 100};
        input.traps[1] = {3.577e-6, 15.76e-12, 100};
        input.wireRadius = 0.000814;
    }
    PlanInput input;
    // One arm's sections from the feed outward; the arm is 2.565 + 0.480 + 0.795 = 3.840 long, the
    // reach the first test expects.
    double sections[3] = {2.565, 0.480, 0.795};
};

TEST_F(NecDeckTest, ArmsAreWholeGradedAndMirrored) {
    // Once in free space and once 10 above ground, to check both the ground cards and the wires'
    // height.
    for (double height : {0.0, 10.0}) {
        input.height = height;
        NecGrid grid = NecDefaultGrid(&input, 1);
        // A deck at density 1; the same trailing arguments are passed in every deck test here.
        Deck deck = ReadDeck(NecDeck(&input, sections, grid, 14.0, 0.05, 7));
        ASSERT_FALSE(deck.wires.empty());
        // The feed segment across the middle, tag 1, driven.
        EXPECT_EQ(deck.wires[0].tag, 1);
        // The feed wire straddles the centre: half a fine length on each side of y = 0.
        EXPECT_NEAR(deck.wires[0].y1, -grid.fine / 2, 1e-6);
        EXPECT_NEAR(deck.wires[0].y2, grid.fine / 2, 1e-6);
        // side is 1, then -1: first the right arm (y > 0), then the left.
        for (int side = 1; side >= -1; side -= 2) {
            double reached = grid.fine / 2;
            for (const Wire& w : deck.wires) {
                // Skips the feed and every wire on the other arm, telling the arms apart by the
                // sign of y1.
                if (w.tag == 1 || (w.y1 > 0) != (side > 0))
                    continue;
                // Each wire must start where the one before it ended, so wires have to be written
                // in order outward from the feed, with no gap or overlap.
                EXPECT_NEAR(std::fabs(w.y1), reached, 1e-6) << "a gap before tag " << w.tag;
                EXPECT_EQ(w.z, height);
                EXPECT_EQ(w.radius, input.wireRadius);
                reached = std::fabs(w.y2);
            }
            // The last wire of each arm ends at the arm's full length, 3.840 here.
            EXPECT_NEAR(reached, sections[0] + sections[1] + sections[2], 1e-6);
        }
        bool ground = std::find(deck.cards.begin(), deck.cards.end(), "GE") != deck.cards.end();
        EXPECT_TRUE(ground);
        // A GN card only above ground. At height 0 the deck must have no GN card at all, while GE
        // is written either way.
        EXPECT_EQ(deck.ground.empty(), height == 0) << deck.ground;
        if (height > 0) {
            // The card's whole text is pinned, so any change in its numbers or formatting fails
            // here.
            EXPECT_EQ(deck.ground, "GN 2 0 0 0 13.000 0.005000");
        }
    }
}

// The segments of one arm by the grid's rules, for wires thin and thick, finer decks and the
// shortest sections: the feed's and every trap's segment and two on each side exactly fine
// long, no segment more than the growth longer or shorter than the one before it (within
// 1.5 times where a section leaves only a few fine lengths between its traps), none longer
// than the longest or shorter than 8 wire radii (NEC-2's thin-wire limit).
TEST_F(NecDeckTest, SegmentsGrowGentlyFromTheFeedAndTheTraps) {
    // One grid to check. Each case's sections must not be shorter than NecShortestSection for its
    // radius.
    struct Case {
        const char* what;
        double radius;
        int density;
        double sections[3];
        // Three cases use 1.5, where a short section leaves only a few fine lengths between traps
        // and the growth cannot be kept.
        double step; // the most one segment may differ from the one before; 0: the growth
    } cases[] = {
        {"AWG 14", 0.000814, 1, {2.565, 0.480, 0.795}, 0},
        {"twice as fine", 0.000814, 2, {2.565, 0.480, 0.795}, 0},
        {"eight times as fine", 0.000814, 8, {2.565, 0.480, 0.795}, 0},
        {"thick wire", 0.004, 1, {2.565, 0.480, 0.795}, 0},
        {"thick wire eight times as fine", 0.004, 8, {2.565, 0.480, 0.795}, 0},
        {"shortest sections", 0.000814, 1, {2.565, 0.10, 0.10}, 1.5},
        {"shortest for thick wire", 0.004, 1, {2.565, 0.288, 0.288}, 1.5},
        {"just longer than shortest", 0.000814, 1, {0.1001, 0.1149, 0.1301}, 1.5},
        {"long arms", 0.000814, 1, {5.0, 7.3, 11.9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.wireRadius = c.radius;
        // A precondition of the case, not of NecSegments: below this length the rules tested here
        // cannot all hold.
        for (double s : c.sections)
            ASSERT_GE(s, NecShortestSection(c.radius) - 1e-12);
        NecGrid grid = NecDefaultGrid(&input, c.density);
        // fine is 12 radii but never under 0.01: AWG 14 gives 12 × 0.000814 = 0.009768, so 0.01,
        // while 0.004 gives 0.048.
        EXPECT_NEAR(grid.fine, std::max(0.01, 12 * c.radius), 1e-12);
        // longest is a sixtieth of the highest band's wavelength, divided by the density, never
        // below fine. At 28.5 MHz that is about 10.52 / 60 ≈ 0.175 at density 1 and ≈ 0.022 at
        // density 8, so the thick wire at density 8 has longest equal to fine (0.048).
        EXPECT_NEAR(grid.longest,
                    std::max(PLAN_LIGHT_SPEED / input.bands[0] / 60 / c.density, grid.fine), 1e-9);
        std::vector<double> ends;
        std::vector<size_t> traps;
        // ends are the segment boundaries along one arm from the centre out; traps holds the index
        // of each trap's segment in that list.
        NecSegments(&input, c.sections, grid, &ends, &traps);
        ASSERT_EQ(traps.size(), 2u);
        // At least three segments: the feed's outer half and its two fine neighbours.
        ASSERT_GE(ends.size(), 4u);
        EXPECT_EQ(ends[0], 0.0);
        // The boundaries must add up to the arm's whole length, within 1e-9.
        EXPECT_NEAR(ends.back(), c.sections[0] + c.sections[1] + c.sections[2], 1e-9);
        std::vector<double> length;
        for (size_t i = 0; i + 1 < ends.size(); ++i)
            length.push_back(ends[i + 1] - ends[i]);
        // Segment 0 is the feed segment's outer half.
        EXPECT_NEAR(length[0], grid.fine / 2, 1e-9);
        for (size_t i = 1; i <= 2; ++i)
            EXPECT_NEAR(length[i], grid.fine, 1e-9) << "neighbour " << i << " of the feed";
        // place walks the boundaries between sections: 2.565, then 2.565 + 0.480 = 3.045 for the
        // first case.
        double place = 0;
        for (size_t t = 0; t < traps.size(); ++t) {
            place += c.sections[t];
            size_t k = traps[t];
            // The trap's segment is centred on the boundary between two sections.
            EXPECT_NEAR((ends[k] + ends[k + 1]) / 2, place, 1e-9) << "trap " << t;
            // The trap's segment and two neighbours on each side, five in all, are each exactly
            // fine.
            for (size_t j = k - 2; j <= k + 2; ++j)
                EXPECT_NEAR(length[j], grid.fine, 1e-9) << "segment " << j << " by trap " << t;
        }
        // Starts at 1, since segment 0 is the feed's half and is checked above.
        for (size_t i = 1; i < length.size(); ++i) {
            // Relative tolerance, so rounding in a long arm does not fail the bound.
            EXPECT_LE(length[i], grid.longest * (1 + 1e-9)) << "segment " << i;
            EXPECT_GE(length[i], 8 * c.radius) << "segment " << i;
            // The ratio starts at segment 2: segment 1 is fine and segment 0 is fine / 2, a ratio
            // of 2 by construction.
            if (i >= 2) {
                double ratio = length[i] / length[i - 1];
                // A case's own step overrides the grid's growth; 0 means use the growth.
                double step = c.step > 0 ? c.step : grid.growth;
                EXPECT_LE(ratio, step * (1 + 1e-9)) << "segment " << i;
                // Shrinking is bounded like growing: no segment is shorter than the one before
                // divided by the step.
                EXPECT_GE(ratio, 1 / step * (1 - 1e-9)) << "segment " << i;
            }
        }
    }
}

TEST_F(NecDeckTest, EachTrapIsAParallelLoadOnItsOwnSegmentAtItsPlace) {
    NecGrid grid = NecDefaultGrid(&input, 1);
    Deck deck = ReadDeck(NecDeck(&input, sections, grid, 14.0, 0.05, 7));
    // The loads alternate trap 0, trap 1 within an arm, the right arm first, which the index
    // arithmetic below relies on.
    ASSERT_EQ(deck.loads.size(), 4u); // two traps in each arm
    double places[2] = {sections[0], sections[0] + sections[1]};
    for (size_t i = 0; i < deck.loads.size(); ++i) {
        const Load& load = deck.loads[i];
        // Load i belongs to trap i % 2: loads 0 and 2 are the first trap, 1 and 3 the second.
        const PlanTrap& trap = input.traps[i % 2];
        auto wire = std::find_if(deck.wires.begin(), deck.wires.end(),
                                 [&](const Wire& w) { return w.tag == load.tag; });
        ASSERT_NE(wire, deck.wires.end());
        // The load's wire is one fine segment, not a longer graded one.
        EXPECT_NEAR(std::fabs(wire->y2 - wire->y1), grid.fine, 1e-6);
        // The wire's centre, |y1 + y2| / 2, sits at the boundary between sections, 2.565 or 3.045
        // from the feed.
        EXPECT_NEAR(std::fabs(wire->y1 + wire->y2) / 2, places[i % 2], 1e-6);
        EXPECT_EQ((wire->y1 > 0), i < 2) << "the right arm's traps first";
        EXPECT_NEAR(load.l, trap.inductance, trap.inductance * 1e-6);
        EXPECT_NEAR(load.c, trap.capacitance, trap.capacitance * 1e-6);
        // Parallel resistance Q·L/√(LC) = Q·√(L/C), that is Q times the reactance at resonance.
        // For trap 0: √(2.512e-6 / 12.41e-12) ≈ 449.9, times 100 ≈ 44990.
        double rp = trap.q * trap.inductance / std::sqrt(trap.inductance * trap.capacitance);
        EXPECT_NEAR(load.r, rp, rp * 1e-6);
    }
}

// Insulated wire: the inductance the insulation adds per metre, a series load on every
// wire; bare wire has none.
TEST_F(NecDeckTest, InsulationIsAnInductancePerMetreOnEveryWire) {
    NecGrid grid = NecDefaultGrid(&input, 1);
    // Bare wire: the deck carries no per-metre load.
    EXPECT_TRUE(ReadDeck(NecDeck(&input, sections, grid, 14.0, 0.05, 7)).perMetre.empty());
    input.insulation = 0.5e-3;
    input.permittivity = 3.5;
    Deck deck = ReadDeck(NecDeck(&input, sections, grid, 14.0, 0.05, 7));
    // One LD 2 card covers the whole antenna, not one per wire.
    ASSERT_EQ(deck.perMetre.size(), 1u);
    std::istringstream words(deck.perMetre[0]);
    std::string card;
    int type, tag, from, to;
    double r, l, c;
    // LD fields: type, tag, first and last segment, then R, L, C.
    words >> card >> type >> tag >> from >> to >> r >> l >> c;
    // Tag 0: the card applies to every wire rather than to one tag.
    EXPECT_EQ(tag, 0) << "every wire";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 0) << "no capacitor in series";
    // The inductance per metre comes from InsulationInductance for this radius, insulation and
    // permittivity.
    EXPECT_NEAR(l, InsulationInductance(input.wireRadius, 0.5e-3, 3.5), 1e-12);
    EXPECT_GT(l, 6e-8);
    // The insulation's load is added next to the traps' four parallel loads, not in place of them.
    EXPECT_EQ(deck.loads.size(), 4u) << "the traps' loads stay";
}

TEST(NecOutput, FeedImpedanceOfEachFrequency) {
    // nec2c's frequency headers, input-parameter headers and rows. The third block stops before
    // its row, as in output cut off while nec2c runs.
    const char* text =
        "                               --------- FREQUENCY --------\n"
        "                                FREQUENCY : 1.4000E+01 MHz\n"
        "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
        "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)\n"
        "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY\n"
        "    1     1  1.0000E+00  0.0000E+00  1.7750E-03 -3.6486E-03  1.0782E+02  2.2162E+02  "
        "1.7750E-03 -3.6486E-03  8.8752E-04\n"
        "                                FREQUENCY : 1.4100E+01 MHz\n"
        "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
        "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)\n"
        "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY\n"
        "    1     1  1.0000E+00  0.0000E+00  1.4681E-03 -3.1579E-03  1.2106E+02 -2.6039E+02  "
        "1.4681E-03 -3.1579E-03  7.3406E-04\n"
        "                                FREQUENCY : 1.4200E+01 MHz\n"
        "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
        "  cut short";
    std::vector<NecPoint> points = ReadNecOutput(text);
    // Two points: the third frequency has no impedance row, so it gives no point.
    ASSERT_EQ(points.size(), 2u);
    // Exact equality holds because "1.4000E+01" and "1.0782E+02" parse to the same doubles as the
    // literals 14.0 and 107.82.
    EXPECT_EQ(points[0].mhz, 14.0);
    // The impedance is the row's seventh and eighth numbers (real, imaginary), not the current or
    // admittance columns.
    EXPECT_EQ(points[0].re, 107.82);
    EXPECT_EQ(points[0].im, 221.62);
    EXPECT_EQ(points[1].mhz, 14.1);
    EXPECT_EQ(points[1].im, -260.39);
    EXPECT_TRUE(ReadNecOutput("").empty());
}

// A deck beyond the segments nec2c is given is refused before anything runs.
TEST_F(NecDeckTest, ADeckOfTooManySegmentsIsRefused) {
    // Shadows the fixture's own sections with the same values.
    double sections[3] = {2.565, 0.480, 0.795};
    NecGrid grid = NecDefaultGrid(&input, 1);
    std::string deck = NecDeck(&input, sections, grid, 14.0, 0.05, 7);
    // Each GW card is one segment, so NecSegmentCount must equal the wires ReadDeck finds.
    EXPECT_EQ(NecSegmentCount(deck), (int)ReadDeck(deck).wires.size());
    EXPECT_LT(NecSegmentCount(deck), NEC_MAX_SEGMENTS);
    // 90 m arms at 28.5 MHz's segment length.
    double longArms[3] = {30, 30, 30};
    deck = NecDeck(&input, longArms, grid, 14.0, 0.05, 7);
    ASSERT_GT(NecSegmentCount(deck), NEC_MAX_SEGMENTS);
    std::vector<NecPoint> points;
    std::string error;
    // RunNec must fail on the count alone and say so in error.
    EXPECT_FALSE(RunNec(deck, &points, &error));
    // The message is matched word for word.
    EXPECT_NE(error.find("segments, more than the 1000 that nec2c is given"), std::string::npos)
        << error;
}

// Rows whose numbers are no numbers are not points, and are told apart from a row missing.
TEST(NecOutput, NumbersThatAreNotNumbersAreNoted) {
    // Each case is one input row after its frequency; notANumber says whether ReadNecLine must
    // flag it.
    struct {
        const char* what;
        const char* frequency;
        const char* row;
        bool notANumber;
    } cases[] = {
        {"finite", "1.4000E+01", "1 1 1 0 1 0 1.0782E+02 2.2162E+02", false},
        {"nan resistance", "1.4000E+01", "1 1 1 0 1 0 nan 2.2162E+02", true},
        {"-nan reactance", "1.4000E+01", "1 1 1 0 1 0 1.0782E+02 -nan", true},
        {"infinite", "1.4000E+01", "1 1 1 0 1 0 1.0E+400 0", true},
        {"nan frequency", "nan", "1 1 1 0 1 0 1.0782E+02 2.2162E+02", true},
    };
    // A fresh NecOutput for each case, so no flag or point carries over.
    for (const auto& c : cases) {
        NecOutput output;
        StartNecOutput(&output);
        // The least that forms a block: the frequency line, the input-parameters header, the two
        // column-header lines (only their first words), then the row.
        std::string lines[] = {std::string("  FREQUENCY : ") + c.frequency + " MHz\n",
                               "  --------- ANTENNA INPUT PARAMETERS ---------\n", "  TAG\n",
                               "  No:\n", std::string(c.row) + "\n"};
        for (const std::string& line : lines)
            ReadNecLine(&output, line.c_str());
        EXPECT_EQ(output.notANumber, c.notANumber) << c.what;
        // A flagged row adds no point, and a finite one adds exactly one.
        EXPECT_EQ(output.points.size(), c.notANumber ? 0u : 1u) << c.what;
    }
}

} // namespace

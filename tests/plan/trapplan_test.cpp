// trapplan from the outside: arguments in, tables and messages out.
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs trapplan with args in a folder of its own, holding table as COAXTYPE.TBL when
// given; to replaces the redirection of standard output, and before comes before the
// command (variables for it, or commands before it that may use $PWD, the folder).
Outcome RunTrapplan(const std::string& args, const std::string& table = "", std::string to = "",
                    const std::string& before = "") {
    RunSetup setup;
    setup.to = to;
    setup.before = before;
    if (!table.empty())
        setup.files.push_back({"COAXTYPE.TBL", table});
    return RunProgram(TRAPPLAN_PATH, args, setup);
}

// A stand-in for nec2c on the PATH: a script of its own in the run's directory.
std::string FakeNec(const std::string& body) {
    return "printf '#!/bin/sh\\n" + body +
           "\\n' > nec2c && chmod +x nec2c && PATH=$PWD:/usr/bin:/bin";
}

std::string Line(const std::string& text, const std::string& start) {
    size_t at = text.find("\n" + start);
    if (at == std::string::npos)
        return "";
    at += 1;
    return text.substr(at, text.find('\n', at) - at);
}

std::vector<std::string> Split(const std::string& row, char separator) {
    std::vector<std::string> fields(1);
    for (char c : row) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

TEST(Trapplan, CsvHasFourTablesWithTheirHeaders) {
    Outcome run = RunTrapplan("--csv 7.1 3.7");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const char* headers[] = {
        "section,length,from_feed\n",
        "\ntrap,frequency_mhz,turns,coil_length,cable_length,winding_uh,cable_pf,terminal_uh,"
        "terminal_pf\n",
        "\nband,target_mhz,predicted_mhz,resistance_ohm,swr,doubt\n",
        "\nband,section,khz_per_unit\n"};
    size_t at = 0;
    for (const char* header : headers) {
        size_t found = run.out.find(header, at);
        ASSERT_NE(found, std::string::npos) << header;
        EXPECT_TRUE(at == 0 ? found == 0 : run.out.compare(found - 1, 1, "\n") == 0);
        at = found + 1;
    }
    // The coax trap is the trap calculator's, seen as 4L and C/4 at its terminals.
    EXPECT_EQ(Line(run.out, "1,7.100,"), "1,7.100,10.71,2.09,62.23,3.266,153.84,13.065,38.46");
    EXPECT_EQ(Line(run.out, "2,3.700,").substr(0, 14), "2,3.700,3.700,");
    // An outer section never moves the higher band.
    EXPECT_NE(run.out.find("\n1,2,0.000\n"), std::string::npos);
}

TEST(Trapplan, BandsInAnyOrderAndUnits) {
    Outcome a = RunTrapplan("--csv 3.7 7.1");
    Outcome b = RunTrapplan("--csv 7.1 3.7");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    // Metric: metres and cm; the same plan.
    Outcome m = RunTrapplan("--csv --metric --form 4.1275 7.1 3.7");
    ASSERT_EQ(m.status, 0) << m.err;
    double feet = atof(Line(a.out, "1,").substr(2).c_str());
    double metres = atof(Line(m.out, "1,").substr(2).c_str());
    EXPECT_NEAR(metres, feet * 0.3048, 0.002);
    // Lumped traps leave the winding's cells empty.
    Outcome l = RunTrapplan("--csv --trap 8.3,61 7.05 3.7");
    ASSERT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(Line(l.out, "1,7.0"), "1,7.073,,,,,,8.300,61.00");
}

// The table of a CSV that begins with header: its rows, each split at the commas.
std::vector<std::vector<std::string>> CsvTable(const std::string& csv, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    size_t at = csv.find(header + "\n");
    if (at == std::string::npos)
        return rows;
    at += header.size() + 1;
    while (at < csv.size() && csv[at] != '\n') {
        size_t end = csv.find('\n', at);
        std::string line = csv.substr(at, end - at);
        std::vector<std::string> cells;
        std::istringstream split(line);
        std::string cell;
        while (std::getline(split, cell, ','))
            cells.push_back(cell);
        rows.push_back(cells);
        at = end + 1;
    }
    return rows;
}

// An antenna as built: its own plan given back as sections and wound traps needs no cut;
// the same wire 2 % long needs about 2 % cut from every section.
TEST(Trapplan, SectionsAsBuiltAreAnalysedWithTheCutsThatReachTheBands) {
    Outcome plan = RunTrapplan("--csv --metric 14.15 21.2 28.5");
    ASSERT_EQ(plan.status, 0) << plan.err;
    auto sections = CsvTable(plan.out, "section,length,from_feed");
    auto traps = CsvTable(plan.out, "trap,frequency_mhz,turns,coil_length,cable_length,"
                                    "winding_uh,cable_pf,terminal_uh,terminal_pf");
    ASSERT_EQ(sections.size(), 3u);
    ASSERT_EQ(traps.size(), 2u);
    std::string wound;
    for (const auto& trap : traps)
        wound += " --coax-trap " + trap[2] + "," + trap[4];
    for (double longer : {1.0, 1.02}) {
        std::string given;
        std::vector<double> built;
        for (const auto& row : sections) {
            built.push_back(atof(row[1].c_str()) * longer);
            char text[32];
            snprintf(text, sizeof text, "%.4f", built.back());
            if (!given.empty())
                given += ',';
            given += text;
        }
        Outcome run =
            RunTrapplan("--csv --metric --sections " + given + wound + " 14.15 21.2 28.5");
        ASSERT_EQ(run.status, 0) << run.err;
        auto cuts = CsvTable(run.out, "section,cut");
        ASSERT_EQ(cuts.size(), 3u) << run.out;
        for (size_t i = 0; i < cuts.size(); ++i) {
            double cm = atof(cuts[i][1].c_str());
            double percent = cm / (built[i] * 100) * 100;
            if (longer == 1.0)
                EXPECT_NEAR(cm, 0, 0.3) << "section " << i + 1; // the traps' texts rounded
            else
                EXPECT_NEAR(percent, 2, 0.7) << "section " << i + 1;
        }
        // The wound traps are the planned ones, to the rounding of their texts.
        auto back = CsvTable(run.out, "trap,frequency_mhz,turns,coil_length,cable_length,"
                                      "winding_uh,cable_pf,terminal_uh,terminal_pf");
        ASSERT_EQ(back.size(), 2u);
        for (size_t t = 0; t < back.size(); ++t)
            EXPECT_NEAR(atof(back[t][1].c_str()), atof(traps[t][1].c_str()),
                        atof(traps[t][1].c_str()) * 0.002);
    }
    Outcome text = RunTrapplan("--sections 33,20 3.7 7.1");
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* part :
         {"Sections (each arm, from the feed outwards; as built):", "section 1: 33.000 ft",
          "To reach the bands (from the model's "
          "resonances):",
          "  section 2: "})
        EXPECT_NE(text.out.find(part), std::string::npos) << part << "\n" << text.out;
    // Wire far too short for its bands: no resonance and no cut, said in words.
    Outcome far = RunTrapplan("--sections 10,8 3.7 7.1");
    ASSERT_EQ(far.status, 0) << far.err;
    EXPECT_NE(far.out.find("band 2: 3.700 MHz, no resonance within 10 % of it"), std::string::npos)
        << far.out;
    EXPECT_NE(far.out.find("no cut can be given"), std::string::npos);
    EXPECT_EQ(far.out.find(" nan"), std::string::npos) << far.out;
}

TEST(Trapplan, HumanOutputNamesEveryPart) {
    Outcome run = RunTrapplan("--height 40 14.15 21.2 28.5");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* part : {"Traps (coax", "trap 2:", "section 3:", "band 3: 14.150 MHz",
                             "kHz the resonance rises per inch cut", "Traps at 100 W",
                             "Trimming order", "each trap alone"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

// The feed resistance is a figure NEC-2 would recognise, or the band says why there is none.
TEST(Trapplan, FeedResistanceIsPlausibleOrItsDoubtIsNamed) {
    // The 14.2 MHz trap's outer section is 1.5 wavelengths on 14.2 MHz (NEC-2: 57 Ohm).
    Outcome run = RunTrapplan("1.85 14.2");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string band = Line(run.out, "  band 1: 14.200 MHz");
    size_t at = band.find("feed resistance ");
    ASSERT_NE(at, std::string::npos) << band;
    double ohm = atof(band.c_str() + at + 16);
    EXPECT_GT(ohm, 40) << band;
    EXPECT_LT(ohm, 85) << band;
    // 40 ft is under 0.1 wavelength on 1.85 MHz: no figure there, and the reason; the CSV
    // leaves the cells empty and names it in its last column.
    run = RunTrapplan("--height 40 1.85 14.2");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Line(run.out, "  band 2:"),
              "  band 2: 1.850 MHz, resonance 1.850 MHz, feed resistance and SWR not "
              "trustworthy here (under 0.1 wavelength above ground)");
    EXPECT_NE(Line(run.out, "  band 1:").find(" Ohm, SWR "), std::string::npos);
    run = RunTrapplan("--csv --height 40 1.85 14.2");
    EXPECT_EQ(Line(run.out, "2,1.850,"), "2,1.850,1.850,,,low");
    EXPECT_EQ(Line(run.out, "1,14.200,14.").back(), ',');
}

TEST(Trapplan, BadInputIsNamedWithStatusTwoAndNoTable) {
    const char* table = "; cables\n(own values)\t29.667\t0.195\nRG-58A/U\t30.785\t0.193\n"
                        "RG-58C/U\t30.8\t0.195\nRG-8X\t25.3\t0.242\n";
    struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"7.1 3.7 7.1", "the band 7.100 MHz is given twice"},
        {"7,1 3.7", "the band is not a number: '7,1'"},
        {"inf", "the band is not a number: 'inf'"},
        {"7.1 -3.7", "the band must be greater than 0: '-3.7'"},
        {"--trap 8.3,61 14.2 7.1 3.7", "3 bands need 2 traps, 1 given"},
        {"--trap 8.3 7.1 3.7", "a trap is L,C"},
        {"--trap 8.3,6x1 7.1 3.7", "the trap's capacitance is not a number: '6x1'"},
        {"--trap 8.3,61 --trap-shift -5 7.1 3.7", "--trap gives the traps themselves"},
        {"--trap 8.3,61 --form 2 7.1 3.7", "--trap plans lumped traps: no cable or form"},
        {"--awg 14x 7.1", "the wire gauge is not a number"},
        {"--trap 1000,0.5 7.1 3.7", "no section can reach the band 3.700 MHz"},
        {"--cable rg-58 7.1 3.7", "'rg-58' names more than one cable:\n  RG-58A/U\n  RG-58C/U"},
        {"--cable LMR 7.1 3.7", "no cable in the cable table is called 'LMR'"},
        {"--bogus 7.1", "unknown option '--bogus'"},
        {"", "no band given"},
        {"--height", "--height needs a value"},
        {"--nec-density 0 7.1", "the NEC-2 density must be a whole number from 1 to 8: '0'"},
        {"--nec-density 1.5 7.1", "the NEC-2 density must be a whole number from 1 to 8"},
        {"--nec-density 9 7.1", "the NEC-2 density must be a whole number from 1 to 8: '9'"},
        {"--nec-deck", "--nec-deck needs a value"},
        {"--sections 10 7.1 3.7", "2 bands need 2 sections, 1 given"},
        {"--sections 10,x 7.1 3.7", "a section's length is not a number: 'x'"},
        {"--sections 33,0.05 7.1 3.7",
         "section 2 as built is 0.050 ft long, shorter than the 0.328 ft a section needs"},
        {"--trap 8.3,61 --coax-trap 10,60 7.1 3.7", "--trap and --coax-trap both give the traps"},
        {"--coax-trap 10 7.1 3.7", "a built coax trap is TURNS,LENGTH"},
        {"--coax-trap 10,60 --trap-shift 2 7.1 3.7", "--coax-trap gives the traps as built"},
        {"--coax-trap 10,60 --coax-trap 9,50 7.1 3.7", "2 bands need 1 traps, 2 given"},
        {"--sections 1e300,20 7.1 3.7", "a section as built must be at most 1000 ft: '1e+300'"},
        {"--metric --sections 33,301 7.1 3.7", "a section as built must be at most 300 m: '301'"},
        {"--coax-trap 1e300,60 7.1 3.7", "a built coax trap has 1 to 500 turns: '1e+300'"},
        {"--coax-trap 10,0.5 7.1 3.7", "a built coax trap's cable is 1 to 10000 inches long"},
        {"--q 100,200 14.2 7.1 3.7 1.9", "4 bands have 3 traps: --q gives 2 values"},
        {"--q 100,200 7.1", "1 bands have 0 traps: --q gives 2 values"},
        {"--q 100,5 7.1 3.7 1.9", "the traps' Q must lie between 10 and 1000: '5'"},
        {"--trap-shift 2,3,4 7.1 3.7", "2 bands have 1 trap: --trap-shift gives 3 values"},
        {"--trap-shift 2,,4 14.2 7.1 3.7", "the trap shift is not a number: ''"},
        {"--trap-shift 2,100 14.2 7.1 3.7", "the trap shift must lie between -50 and 100"},
        {"--also 21.2,60 7.1", "a further frequency must lie between 1.8 and 54 MHz: '60'"},
        {"--also 3,4,5,6,7,8,9,10,11 7.1", "--also takes at most 8 frequencies"},
        {"--shape inverted-v --apex-angle 120 --height 40 --end-height 20 7.1",
         "--apex-angle and --end-height both give the legs' slope"},
        {"--apex-angle 120 7.1", "--apex-angle is for --shape inverted-v"},
        {"--shape dipole --end-height 20 --height 40 7.1",
         "--end-height is for --shape inverted-v"},
        {"--shape yagi 7.1", "the shape is dipole, inverted-v or vertical: 'yagi'"},
        {"--ground-mounted 7.1", "--ground-mounted is for --shape vertical"},
        {"--shape vertical --ground-mounted --height 30 7.1",
         "--ground-mounted stands on the ground: no --height"},
        {"--shape vertical 7.1", "a vertical on radials needs --height, the hub's"},
        {"--radials 4 7.1", "--radials, --radial-droop and --radial-set are for --shape vertical"},
        {"--shape vertical --ground-mounted --radials 4 7.1", "--ground-mounted has no radials"},
        {"--shape vertical --height 30 --radials 1 7.1",
         "the radials must lie between 2 and 16: '1'"},
        {"--shape vertical --height 30 --radials 2.5 7.1",
         "the radials are a whole number from 2 to 16: '2.5'"},
        {"--shape vertical --height 30 --radial-droop 61 7.1",
         "the radials' droop must lie between 0 and 60 degrees: '61'"},
        {"--shape vertical --ground-mounted --radial-set trapped 7.1",
         "--ground-mounted has no radials"},
        {"--shape vertical --height 30 --radial-set some 7.1",
         "the radial set is per-band or trapped: 'some'"},
        {"--metric --shape vertical --height 3 --radial-droop 45 7.1",
         "the radials for 7.100 MHz would come within 0.50 m of the ground (their tips at "
         "-4.26 m)"},
        {"--shape inverted-v --apex-angle 50 7.1",
         "the apex angle must lie between 60 and 180 degrees: '50'"},
        {"--shape inverted-v --apex-angle 181 7.1",
         "the apex angle must lie between 60 and 180 degrees: '181'"},
        {"--shape inverted-v --end-height 20 7.1", "--end-height needs --height, the apex's"},
        {"--shape inverted-v --height 30 --end-height 30 7.1",
         "the end height must be below the apex's height: '30'"},
        {"--shape inverted-v --height 100 --end-height 3 14.2",
         "the legs are shorter than the drop from the apex to the ends"},
        {"--shape inverted-v --height 100 --end-height 3 --sections 10 14.2",
         "the legs are shorter than the drop from the apex to the ends"},
        {"--metric --shape inverted-v --apex-angle 60 --height 5 7.1",
         "the legs' ends would come within 0.50 m of the ground (at -3.78 m)"},
        {"--metric --shape inverted-v --height 10 --end-height 0.3 7.1",
         "the legs' ends would come within 0.50 m of the ground (at 0.30 m)"},
        {"--insulation 0.5 7.1", "insulation is T,EPS (thickness in mm, relative permittivity)"},
        {"--insulation 0.01,3.5 7.1",
         "the insulation's thickness must lie between 0.05 and 5 mm: '0.01'"},
        {"--insulation 0.5,0.9 7.1",
         "the insulation's permittivity must lie between 1 and 10: '0.9'"},
    };
    for (const auto& c : cases) {
        Outcome run = RunTrapplan(c.args, table);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_NE(run.err.find(std::string("trapplan: ") + c.message), std::string::npos)
            << c.args << ": " << run.err;
    }
    // A cable found by the start of its name, letters in either case.
    Outcome run = RunTrapplan("--csv --cable rg-8 7.1 3.7", table);
    EXPECT_EQ(run.status, 0) << run.err;
    Outcome typed = RunTrapplan("--csv --coax 0.242 --cap 25.3 7.1 3.7");
    EXPECT_EQ(run.out, typed.out);
    // Without a table in the current directory, the one where the desktop program keeps it.
    Outcome kept =
        RunTrapplan("--csv --cable rg-8 7.1 3.7", "", "",
                    "mkdir -p cfg/quorvin && printf 'x\\t1\\t1\\nRG-8X\\t25.3\\t0.242\\n' "
                    "> cfg/quorvin/coaxtype.tbl && XDG_CONFIG_HOME=$PWD/cfg");
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, typed.out);
}

// A value for each trap: the trap shifts move each trap's own frequency, the Q each trap's
// own loss; a single value stands for every trap.
TEST(Trapplan, TrapShiftAndQAreGivenForEveryTrapOrForEach) {
    Outcome each = RunTrapplan("--trap-shift 2,-3 --q 50,300 14.2 7.1 3.7");
    ASSERT_EQ(each.status, 0) << each.err;
    EXPECT_EQ(Line(each.out, "  trap 1:").substr(0, 24), "  trap 1: 14.484 MHz, 5.");
    EXPECT_EQ(Line(each.out, "  trap 2:").substr(0, 19), "  trap 2: 6.887 MHz");
    EXPECT_NE(Line(each.out, "  1. each trap alone")
                  .find("(trap 1 14.484 MHz, trap 2 6.887 MHz; a trap tuned to its band"),
              std::string::npos)
        << each.out;
    // Each trap's loss resistance (V squared over its dissipation, on band 3) is that of a
    // plan with its own Q for every trap.
    auto lossResistance = [](const std::string& out, int trap) {
        std::string line = Line(out, "  band 3: trap 1");
        double volts = 0, watts = 0;
        sscanf(line.c_str() + line.find("trap " + std::to_string(trap) + " "),
               "trap %*d %lf V %lf W", &volts, &watts);
        return volts * volts / watts;
    };
    Outcome low = RunTrapplan("--trap-shift 2,-3 --q 50 14.2 7.1 3.7");
    Outcome high = RunTrapplan("--trap-shift 2,-3 --q 300 14.2 7.1 3.7");
    ASSERT_EQ(low.status + high.status, 0);
    EXPECT_NEAR(lossResistance(each.out, 1) / lossResistance(low.out, 1), 1, 0.03);
    EXPECT_NEAR(lossResistance(each.out, 2) / lossResistance(high.out, 2), 1, 0.03);
    EXPECT_NEAR(lossResistance(high.out, 2) / lossResistance(low.out, 2), 6, 0.2);
    // One value is the same as that value for each trap.
    Outcome one = RunTrapplan("--csv --trap-shift 4 --q 150 14.2 7.1 3.7");
    Outcome listed = RunTrapplan("--csv --trap-shift 4,4 --q 150,150 14.2 7.1 3.7");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, listed.out);
}

// Further frequencies: a plain dipole's third harmonic resonates a little above three times
// its band (the end effect is a smaller part of a longer wire), where the feed resistance is
// about that of a wave and a half; the table has a row for each, in the order given.
TEST(Trapplan, FurtherFrequenciesGiveTheirResonanceAndImpedance) {
    Outcome run = RunTrapplan("--also 21.3,7.3 7.1");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string third = Line(run.out, "  21.300 MHz: resonance ");
    ASSERT_NE(third, "") << run.out;
    double resonance = atof(third.c_str() + 24);
    EXPECT_GT(resonance, 21.3 * 1.005);
    EXPECT_LT(resonance, 21.3 * 1.03);
    double ohm = atof(third.c_str() + third.find("feed impedance ") + 15);
    EXPECT_GT(ohm, 80);
    EXPECT_LT(ohm, 130);
    // Just above the band: the band's own resonance, and an inductive feed.
    std::string near = Line(run.out, "  7.300 MHz: resonance 7.100 MHz, feed impedance ");
    EXPECT_NE(near.find(" +j"), std::string::npos) << run.out;
    Outcome csv = RunTrapplan("--csv --also 21.3,7.3 7.1");
    std::string header = "\nalso_mhz,predicted_mhz,resistance_ohm,reactance_ohm,swr\n";
    size_t table = csv.out.find(header);
    ASSERT_NE(table, std::string::npos) << csv.out;
    EXPECT_EQ(csv.out.substr(table + header.size(), 7), "21.300,");
    EXPECT_NE(csv.out.find("\n7.300,7.100,"), std::string::npos);
    // Far from any resonance: said so, the impedance still given.
    Outcome far = RunTrapplan("--also 14.2 7.1");
    EXPECT_NE(far.out.find("  14.200 MHz: no resonance within 10 % of it, feed impedance "),
              std::string::npos)
        << far.out;
}

// An inverted V: its legs couple, so it needs longer wire than the flat dipole, the more so
// the steeper; its ends hang where the report says; at 180 degrees it is the dipole; with
// --end-height the droop follows from the legs' length.
TEST(Trapplan, InvertedVPlansLongerLegsAndSaysWhereTheEndsHang) {
    Outcome flat = RunTrapplan("--csv --metric --height 12 14.2 7.1");
    Outcome straight = RunTrapplan("--csv --metric --height 12 --shape inverted-v --apex-angle 180 "
                                   "14.2 7.1");
    ASSERT_EQ(flat.status, 0) << flat.err;
    ASSERT_EQ(straight.status, 0) << straight.err;
    EXPECT_EQ(straight.out.substr(0, flat.out.size()), flat.out);
    EXPECT_NE(straight.out.find("\nshape,apex_angle,leg_droop,apex_height,end_height\n"
                                "inverted-v,180.000,0.000,12.000,12.000\n"),
              std::string::npos)
        << straight.out;
    auto arm = [](const std::string& out) {
        std::string last = Line(out, "2,");
        return atof(last.c_str() + last.rfind(',') + 1);
    };
    double dipole = arm(flat.out), before = dipole;
    for (const char* angle : {"150", "120", "90"}) {
        Outcome v = RunTrapplan(std::string("--csv --metric --height 12 --shape inverted-v "
                                            "--apex-angle ") +
                                angle + " 14.2 7.1");
        ASSERT_EQ(v.status, 0) << v.err;
        EXPECT_GT(arm(v.out), before) << angle;
        before = arm(v.out);
    }
    EXPECT_GT(before, dipole * 1.01);
    EXPECT_LT(before, dipole * 1.03);
    Outcome text = RunTrapplan("--metric --height 12 --shape inverted-v 14.2 7.1");
    EXPECT_NE(text.out.find("Shape: inverted V, apex angle 120.0 degrees, each leg 30.0 degrees "
                            "below the horizontal; apex 12.00 m, ends "),
              std::string::npos)
        << text.out;
    // The end height given: the legs droop to it.
    Outcome ends = RunTrapplan("--csv --metric --height 12 --shape inverted-v --end-height 5 "
                               "14.2 7.1");
    ASSERT_EQ(ends.status, 0) << ends.err;
    std::string shape = Line(ends.out, "inverted-v,");
    EXPECT_EQ(shape.substr(shape.rfind(',')), ",5.000") << ends.out;
    // Ends low over the ground: a warning, the plan still printed.
    Outcome low = RunTrapplan("--metric --height 8 --shape inverted-v --end-height 1.5 7.1 3.6");
    EXPECT_EQ(low.status, 0) << low.err;
    EXPECT_NE(low.err.find("warning: the legs' ends hang under 0.05 wavelength above the ground "
                           "on 3.600 MHz"),
              std::string::npos)
        << low.err;
}

// A ground-mounted vertical is one arm of the free-space dipole on its image: the same
// sections and resonances, half the feed resistance.
TEST(Trapplan, GroundMountedVerticalIsOneArmOfTheDipole) {
    Outcome dipole = RunTrapplan("--csv --metric 14.2 7.1");
    Outcome vertical = RunTrapplan("--csv --metric --shape vertical --ground-mounted 14.2 7.1");
    ASSERT_EQ(dipole.status, 0) << dipole.err;
    ASSERT_EQ(vertical.status, 0) << vertical.err;
    EXPECT_EQ(vertical.out.substr(0, vertical.out.find("\nband,")),
              dipole.out.substr(0, dipole.out.find("\nband,")));
    for (const char* band : {"1,14.200,", "2,7.100,"}) {
        // band,target,predicted,resistance,...: the same resonance, half the resistance.
        auto fields = [](const std::string& row) {
            std::vector<std::string> out;
            std::stringstream in(row);
            for (std::string field; std::getline(in, field, ',');)
                out.push_back(field);
            return out;
        };
        auto bands = [](const std::string& out) { return out.substr(out.find("\nband,target")); };
        std::vector<std::string> d = fields(Line(bands(dipole.out), band));
        std::vector<std::string> v = fields(Line(bands(vertical.out), band));
        ASSERT_GE(d.size(), 4u);
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(d[2], v[2]) << band;
        EXPECT_NEAR(atof(v[3].c_str()), atof(d[3].c_str()) / 2, 0.1) << band;
    }
    Outcome text = RunTrapplan("--metric --shape vertical --ground-mounted 14.2 7.1");
    EXPECT_NE(text.out.find("Shape: vertical, ground-mounted over a perfect ground"),
              std::string::npos);
    EXPECT_NE(text.out.find("Sections (the radiator, from the feed upwards):"), std::string::npos);
}

// A vertical on radials: a set for each band, each about a quarter wave (the open wire's
// resonance), the radiator longer than the dipole's arm over flat radials and shorter over
// drooping ones; the report and the table give each set with its tips' height; three sets
// are warned of.
TEST(Trapplan, VerticalOnRadialsHasASetForEachBand) {
    Outcome dipole = RunTrapplan("--csv --metric 14.2 7.1");
    Outcome flat = RunTrapplan("--csv --metric --shape vertical --height 7 14.2 7.1");
    Outcome drooping =
        RunTrapplan("--csv --metric --shape vertical --height 12 --radial-droop 45 14.2 7.1");
    ASSERT_EQ(dipole.status + flat.status + drooping.status, 0) << flat.err << drooping.err;
    EXPECT_NE(flat.out.find("\nradial_set,band_mhz,radials,length,tip_height\n"
                            "1,14.200,4,5.121,7.000\n2,7.100,4,10.266,7.000\n"),
              std::string::npos)
        << flat.out;
    auto outer = [](const std::string& out) {
        std::string row = Line(out, "2,");
        return atof(row.c_str() + row.rfind(',') + 1); // ending, from the feed
    };
    EXPECT_GT(outer(flat.out), outer(dipole.out) * 1.02);
    EXPECT_LT(outer(drooping.out), outer(flat.out) * 0.97);
    Outcome text = RunTrapplan("--metric --shape vertical --height 12 --radials 3 "
                               "--radial-droop 30 14.2 7.1");
    EXPECT_NE(text.out.find("Shape: vertical on radials, the hub 12.00 m up; a set of 3 radials "
                            "for each band, 30.0 degrees below the horizontal"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  set 2 for 7.100 MHz: 3 radials 10.266 m long, tips 6.87 m up"),
              std::string::npos)
        << text.out;
    Outcome three = RunTrapplan("--metric --shape vertical --height 7 28.4 21.2 14.2");
    EXPECT_EQ(three.status, 0);
    EXPECT_NE(three.err.find("warning: 3 radial sets couple"), std::string::npos) << three.err;
}

// Trapped radials: one set whose sections carry the radiator's traps, in the report with
// where each section ends and how high, and in the table as set 1 a row per section; no
// warning of radial sets for three bands on one set.
TEST(Trapplan, TrappedRadialsAreOneSetCutAsTheRadiator) {
    Outcome csv = RunTrapplan("--csv --metric --shape vertical --height 7 --radial-droop 30 "
                              "--radial-set trapped 14.2 7.1");
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::string table = Line(csv.out, "radial_set,") + "\n" + Line(csv.out, "1,14.200,4,") + "\n" +
                        Line(csv.out, "1,7.100,4,");
    std::vector<std::string> inner = Split(Line(csv.out, "1,14.200,4,"), ',');
    std::vector<std::string> outer = Split(Line(csv.out, "1,7.100,4,"), ',');
    ASSERT_EQ(inner.size(), 5u) << csv.out;
    ASSERT_EQ(outer.size(), 5u) << csv.out;
    double section1 = atof(inner[3].c_str()), section2 = atof(outer[3].c_str());
    // Each section ends lower by its length times sin 30 degrees.
    EXPECT_NEAR(atof(inner[4].c_str()), 7 - section1 / 2, 0.002) << table;
    EXPECT_NEAR(atof(outer[4].c_str()), 7 - (section1 + section2) / 2, 0.002) << table;
    // As the arm of a free-space dipole with the same traps.
    Outcome arm = RunTrapplan("--csv --metric 14.2 7.1");
    ASSERT_EQ(arm.status, 0);
    EXPECT_EQ(Split(Line(arm.out, "1,"), ',')[1], inner[3]) << arm.out;
    EXPECT_EQ(Split(Line(arm.out, "2,"), ',')[1], outer[3]) << arm.out;

    Outcome text = RunTrapplan("--metric --shape vertical --height 7 --radial-droop 30 "
                               "--radial-set trapped 14.2 7.1");
    EXPECT_NE(text.out.find("one set of 4 radials, 30.0 degrees below the horizontal, each "
                            "trapped as the radiator"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  radial section 2 for 7.100 MHz: " + outer[3] + " m, ending "),
              std::string::npos)
        << text.out;
    Outcome three = RunTrapplan("--metric --shape vertical --height 7 --radial-set trapped "
                                "28.4 21.2 14.2");
    EXPECT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(three.err.find("radial sets couple"), std::string::npos) << three.err;
}

// Every figure of a plan's text: no nan or inf, no negative voltage, and feed resistances
// that an antenna has, or the plan's word that the model cannot vouch for the figure.
void ExpectSaneFigures(const std::string& out, const std::string& args) {
    for (const char* word : {" nan", "-nan", " inf", "-inf"})
        EXPECT_EQ(out.find(word), std::string::npos) << args << "\n" << out;
    for (size_t at = 0; (at = out.find(" V ", at)) != std::string::npos; ++at) {
        size_t start = out.rfind(' ', at - 1) + 1;
        EXPECT_GE(atof(out.c_str() + start), 0) << args << "\n" << out;
    }
    int resistances = 0;
    for (size_t at = 0; (at = out.find("feed resistance ", at)) != std::string::npos; ++at) {
        ++resistances;
        if (out.compare(at + 16, 30, "and SWR not trustworthy here (") == 0)
            continue;
        double ohm = atof(out.c_str() + at + 16);
        EXPECT_TRUE(ohm > 1 && ohm < 5000) << args << ": " << ohm << " Ohm";
    }
    EXPECT_GT(resistances, 0) << args;
}

TEST(Trapplan, AbsurdNumbersAreRefusedOrPlannedSanely) {
    struct {
        const char* args;
        const char* message; // nullptr: planned
    } cases[] = {
        {"1e300", "the band must lie between 1.8 and 54 MHz: '1e300'"},
        {"1e-300", "the band must lie between 1.8 and 54 MHz: '1e-300'"},
        {"4.9e-324", "the band must lie between 1.8 and 54 MHz: '4.9e-324'"},
        {"10000 100000", "the band must lie between 1.8 and 54 MHz: '10000'"},
        {"1000 1.85 --nec", "the band must lie between 1.8 and 54 MHz: '1000'"},
        {"1.79 3.7", "the band must lie between 1.8 and 54 MHz: '1.79'"},
        {"54.01", "the band must lie between 1.8 and 54 MHz: '54.01'"},
        {"--height 1e300 7.1", "the height must lie between 3 and 1000 ft: '1e300'"},
        {"--height 2.9 7.1", "the height must lie between 3 and 1000 ft: '2.9'"},
        {"--height 0.5 --metric 7.1", "the height must lie between 1 and 300 m: '0.5'"},
        {"--height 301 --metric 7.1", "the height must lie between 1 and 300 m: '301'"},
        {"--wire-mm 1e300 7.1", "the wire's diameter must lie between 0.05 and 10 mm: '1e300'"},
        {"--wire-mm 1e6 7.1 3.7", "the wire's diameter must lie between 0.05 and 10 mm: '1e6'"},
        {"--wire-mm 0.04 7.1", "the wire's diameter must lie between 0.05 and 10 mm: '0.04'"},
        {"--q 1e-300 7.1 3.7", "the traps' Q must lie between 10 and 1000: '1e-300'"},
        {"--q 1e6 7.1 3.7", "the traps' Q must lie between 10 and 1000: '1e6'"},
        {"--power 1e300 7.1 3.7", "the power must lie between 1 and 10000 W: '1e300'"},
        {"--power 0.5 7.1 3.7", "the power must lie between 1 and 10000 W: '0.5'"},
        {"--awg 41 7.1", "the wire gauge must lie between 0 and 40: '41'"},
        {"--coax 1e300 7.1 3.7", "no winding makes a trap for 7.100 MHz"},
        {"--cap 1e-300 7.1 3.7", "no winding makes a trap for 7.100 MHz"},
        {"--trap 1e300,1e-300 7.1 3.7", "no section can reach the band 7.100 MHz"},
        // The limits themselves are planned.
        {"1.8 54", nullptr},
        {"--height 3 1.8 3.6", nullptr},
        {"--height 1000 7.1 3.7", nullptr},
        {"--metric --height 1 28.5 50.1", nullptr},
        {"--wire-mm 0.05 1.8 3.6", nullptr},
        {"--wire-mm 10 21.2 54", nullptr},
        {"--awg 0 1.8 54", nullptr},
        {"--awg 40 3.6 7.1 14.2", nullptr},
        {"--q 10 7.1 3.7", nullptr},
        {"--q 1000 14.2 28.5", nullptr},
        {"--power 1 7.1 3.7", nullptr},
        {"--power 10000 7.1 3.7", nullptr},
        {"1.8 3.6 7.1 14.2 21.2 28.5 50.1", nullptr},
    };
    for (const auto& c : cases) {
        Outcome run = RunTrapplan(c.args);
        if (c.message != nullptr) {
            EXPECT_EQ(run.status, 2) << c.args;
            EXPECT_EQ(run.out, "") << c.args;
            EXPECT_NE(run.err.find(std::string("trapplan: ") + c.message), std::string::npos)
                << c.args << ": " << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
        ExpectSaneFigures(run.out, c.args);
    }
}

// A section shorter than a trap's room (the trap's segment and wire on either side) is no
// plan: the band it was to set is named, and no NEC-2 deck is written for it.
TEST(Trapplan, SectionsWithNoRoomForTheirTrapsAreRefused) {
    struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"28.5 29.6 --awg 24",
         "no section can reach the band 28.500 MHz: its section would be 0.037 ft long, shorter "
         "than the 0.328 ft a section needs beside its traps (too close to 29.600 MHz?)"},
        {"18.1 28.5 29.6 50.1 --awg 24",
         "no section can reach the band 28.500 MHz: its section would be shorter than zero"},
        {"--nec 18.1 28.5 29.6 50.1 --awg 24", "no section can reach the band 28.500 MHz"},
        {"--metric 54 50.1",
         "no section can reach the band 50.100 MHz: its section would be 0.032 m long, shorter "
         "than the 0.100 m"},
    };
    for (const auto& c : cases) {
        // A nec2c that is never reached: the plan is refused before.
        Outcome run = RunTrapplan(c.args, "", "", FakeNec("exit 9"));
        EXPECT_EQ(run.status, 2) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_NE(run.err.find(std::string("trapplan: ") + c.message), std::string::npos)
            << c.args << ": " << run.err;
    }
}

// The cable table is read as the window reads it: only a file, lines of 199 characters,
// 500 rows, and the window's remarks on its lines.
TEST(Trapplan, CableTableIsReadByTheWindowsRules) {
    std::string longLine =
        std::string(190, 'A') + "\t25\t0.2" + std::string(20, 'x') + "\tTAIL\t25.3\t0.242\n";
    std::string full = "own\t29.667\t0.195\n";
    for (int i = 0; i < 501; ++i) {
        full += 'C';
        full += std::to_string(i);
        full += "\t25.3\t0.242\n";
    }
    struct {
        const char* what;
        std::string before; // commands that make the table, in place of a file
        std::string table;
        const char* cable;
        int status;
        const char* message;
    } cases[] = {
        {"a pipe", "mkfifo coaxtype.tbl &&", "", "RG", 2,
         "trapplan: the cable table coaxtype.tbl is not a file (a pipe, a device or a folder)"},
        {"endless random bytes", "ln -s /dev/urandom coaxtype.tbl &&", "", "RG", 2,
         "trapplan: the cable table coaxtype.tbl is not a file"},
        {"endless zeros", "ln -s /dev/zero coaxtype.tbl &&", "", "RG", 2,
         "trapplan: the cable table coaxtype.tbl is not a file"},
        {"a folder", "mkdir coaxtype.tbl &&", "", "RG", 2,
         "trapplan: the cable table coaxtype.tbl is not a file"},
        {"the rest of a long line", "", "own\t29.667\t0.195\n" + longLine, "TAIL", 2,
         "trapplan: warning: COAXTYPE.TBL: line 2: the line is longer than 199 characters; the "
         "rest of it is skipped"},
        {"row 501", "", full, "C499", 2,
         "trapplan: warning: COAXTYPE.TBL: line 501: the table is full at 500 cables; this line "
         "and those after it are not read"},
        {"a decimal comma", "", "own\t29.667\t0.195\nRG-8X\t25,3\t0.242\n", "RG-8X", 0,
         "trapplan: warning: COAXTYPE.TBL: line 2: the capacitance '25,3' is read as 25\n"},
    };
    for (const auto& c : cases) {
        Outcome run = RunTrapplan(std::string("--csv --cable ") + c.cable + " 7.1 3.7", c.table, "",
                                  c.before);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    }
    // The row before the table is full is read, and a comma's cable is the one typed so.
    Outcome last = RunTrapplan("--csv --cable C498 7.1 3.7", full);
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.out, RunTrapplan("--csv --coax 0.242 --cap 25.3 7.1 3.7").out);
    Outcome comma = RunTrapplan("--csv --cable RG-8X 7.1 3.7", "own\t1\t1\nRG-8X\t25,3\t0.242\n");
    EXPECT_EQ(comma.out, RunTrapplan("--csv --coax 0.242 --cap 25 7.1 3.7").out);
}

TEST(Trapplan, PictureHasAPanelForEveryBand) {
    char dir[] = "/tmp/trapplan_svgXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string name = std::string(dir) + "/plan.svg";
    Outcome run = RunTrapplan("--svg " + name + " 7.1 3.7");
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream file(name);
    std::string svg(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    for (const char* band : {">7.100 MHz<", ">3.700 MHz<"})
        EXPECT_NE(svg.find(band), std::string::npos) << band;
    remove(name.c_str());
    rmdir(dir);
}

TEST(Trapplan, NecThatCannotRunIsNamedWithStatusThree) {
    struct {
        const char* what;
        std::string env;
        const char* message;
    } cases[] = {
        {"missing", "PATH=/nonexistent",
         "--nec needs nec2c, the NEC-2 program, on the PATH: "
         "install the package nec2c"},
        {"failing", FakeNec("exit 4"), "NEC-2: nec2c failed (exit status 4)"},
        {"silent", FakeNec("exit 0"), "NEC-2: cannot read nec2c's output"},
        {"talking nonsense",
         FakeNec("for a; do case $a in -o*) echo nonsense > ${a#-o};; esac; done"),
         "NEC-2: nec2c gave no feed impedance"},
    };
    for (const auto& c : cases) {
        Outcome run = RunTrapplan("--nec 7.1 3.7", "", "", c.env);
        EXPECT_EQ(run.status, 3) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_NE(run.err.find(std::string("trapplan: ") + c.message), std::string::npos)
            << c.what << ": " << run.err;
    }
}

// Runs trapplan with script standing in for nec2c on the PATH; state is a folder of the
// test's own, which the script finds as $STATE and where trapplan makes its work folders
// (state/tmp).
Outcome RunWithNec(const std::string& script, const std::string& args, const std::string& state,
                   const std::string& env = "") {
    RunSetup setup;
    setup.files.push_back({"nec2c", "#!/bin/sh\nfor a; do case $a in -i*) in=${a#-i};; "
                                    "-o*) out=${a#-o};; esac; done\n" +
                                        script + "\n"});
    setup.before = "chmod +x nec2c && PATH=$PWD:/usr/bin:/bin STATE=" + state + " TMPDIR=" + state +
                   "/tmp " + env;
    return RunProgram(TRAPPLAN_PATH, args, setup);
}

// Whether the process whose number the file holds is still running 10 s on (a zombie is
// not): a process sent SIGKILL ends as soon as it is scheduled, which this waits for.
bool StillRunning(const std::string& pidFile) {
    std::ifstream file(pidFile);
    long pid = 0;
    if (!(file >> pid) || pid <= 0)
        return false;
#ifdef SYS_pidfd_open
    int handle = (int)syscall(SYS_pidfd_open, (pid_t)pid, 0);
    if (handle < 0 && errno == ESRCH)
        return false;
    if (handle >= 0) {
        struct pollfd ended = {handle, POLLIN, 0};
        int ready = poll(&ended, 1, 10000);
        close(handle);
        return ready == 0;
    }
#endif
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    size_t close = line.rfind(") ");
    return close != std::string::npos && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

// nec2c's output as the stand-ins print it for the deck's frequencies: at most keep of
// them, moved by shift MHz, the source's impedance re and im at each.
std::string NecBlocks(int keep, const std::string& re, const std::string& im,
                      const char* shift = "0") {
    return "awk -v keep=" + std::to_string(keep) + " -v shift=" + shift + " -v re=" + re +
           " -v im=" + im +
           " '/^FR/ { for (i = 0; i < $3 && n++ < keep; i++) printf \"  FREQUENCY : %.4E "
           "MHz\\n  ANTENNA INPUT PARAMETERS\\n  TAG\\n  No:\\n    1     1 1 0 1 0 %s %s\\n\", "
           "$6 + i * $7 + shift, re, im }' \"$in\" > \"$out\"";
}

// nec2c that never ends, talks nonsense or floods the disk: trapplan ends it and everything
// it started, removes its work folder, and says why with status 3. A stop (SIGTERM, Ctrl+C)
// ends nec2c and trapplan alike, the work folder removed.
TEST(Trapplan, NecThatMisbehavesIsEndedAndRefused) {
    char dir[] = "/tmp/trapplan_necXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string state = dir;
    const std::string child = "sleep 1000 & echo $! > \"$STATE/child.pid\"; ";
    struct {
        const char* what;
        std::string script;
        int status;
        const char* message;
    } cases[] = {
        {"never ending", child + "wait", 3, "NEC-2: nec2c did not finish within 1 s"},
        {"not a number", NecBlocks(100, "nan", "1.0E+01"), 3,
         "NEC-2: nec2c gave a feed impedance that is not a number at 7.1000 MHz"},
        {"-nan", NecBlocks(100, "5.0E+01", "-nan"), 3,
         "NEC-2: nec2c gave a feed impedance that is not a number"},
        {"cut short", NecBlocks(1, "5.0E+01", "1.0E+01"), 3,
         "NEC-2: nec2c's output ends after 1 of 2 frequencies"},
        {"other frequencies", NecBlocks(100, "5.0E+01", "1.0E+01", "0.5"), 3,
         "NEC-2: nec2c answered for 7.6000 MHz, not 7.1000 MHz"},
        {"flooding", "exec yes > \"$out\"", 3, "NEC-2: nec2c's output grew past 16 MB"},
        {"SIGTERM", child + "kill -TERM $PPID; wait", 128 + SIGTERM, ""},
        {"Ctrl+C", child + "kill -INT $PPID; wait", 128 + SIGINT, ""},
        // Killed outright, trapplan can remove nothing; nec2c itself is ended all the same.
        {"SIGKILL", "echo $$ > \"$STATE/child.pid\"; kill -KILL $PPID; exec sleep 1000",
         128 + SIGKILL, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(system(("rm -rf " + state + "/* && mkdir " + state + "/tmp").c_str()), 0);
        Outcome run = RunWithNec(c.script, "--nec 7.1 3.7", state, "TRAPPLAN_NEC_SECONDS=1");
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_FALSE(StillRunning(state + "/child.pid")) << c.what << ": nec2c's child runs on";
        if (c.status == 128 + SIGKILL)
            continue;
        Outcome left = RunProgram("ls", "-A " + state + "/tmp");
        EXPECT_EQ(left.out, "") << c.what << ": the work folder is left";
    }
    ASSERT_EQ(system(("rm -rf " + state).c_str()), 0);
}

TEST(Trapplan, OutputThatCannotBeWrittenIsAnError) {
    Outcome picture = RunTrapplan("--svg /nonexistent/plan.svg 7.1 3.7");
    EXPECT_EQ(picture.status, 1);
    EXPECT_NE(picture.err.find("trapplan: cannot write the picture /nonexistent/plan.svg: No "
                               "such file or directory"),
              std::string::npos)
        << picture.err;

    Outcome deck = RunTrapplan("--nec-deck /nonexistent/plan.nec 7.1 3.7");
    EXPECT_EQ(deck.status, 1);
    EXPECT_NE(deck.err.find("trapplan: cannot write the NEC-2 deck /nonexistent/plan.nec: No "
                            "such file or directory"),
              std::string::npos)
        << deck.err;

    Outcome run = RunTrapplan("--csv 7.1 3.7", "", ">/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("trapplan: cannot write the plan: No space left on device"),
              std::string::npos)
        << run.err;
}

} // namespace

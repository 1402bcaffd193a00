// trapplan from the outside: arguments in, tables and messages out.
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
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

std::string Line(const std::string& text, const std::string& start) {
    size_t at = text.find("\n" + start);
    if (at == std::string::npos)
        return "";
    at += 1;
    return text.substr(at, text.find('\n', at) - at);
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

// A stand-in for nec2c on the PATH: a script of its own in the run's directory.
std::string FakeNec(const std::string& body) {
    return "printf '#!/bin/sh\\n" + body +
           "\\n' > nec2c && chmod +x nec2c && PATH=$PWD:/usr/bin:/bin";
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

TEST(Trapplan, OutputThatCannotBeWrittenIsAnError) {
    Outcome picture = RunTrapplan("--svg /nonexistent/plan.svg 7.1 3.7");
    EXPECT_EQ(picture.status, 1);
    EXPECT_NE(picture.err.find("trapplan: cannot write the picture /nonexistent/plan.svg: No "
                               "such file or directory"),
              std::string::npos)
        << picture.err;

    Outcome run = RunTrapplan("--csv 7.1 3.7", "", ">/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("trapplan: cannot write the plan: No space left on device"),
              std::string::npos)
        << run.err;
}

} // namespace

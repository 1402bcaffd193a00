// trapcalc from the outside: lines in, texts out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    std::string out;
    std::string err;
    int status;
};

Outcome RunTrapcalc(const std::string& args, const std::string& input) {
    char dir[] = "/tmp/trapcalc_testXXXXXX";
    if (!mkdtemp(dir))
        return {"", "mkdtemp failed", -1};
    std::string base(dir);
    std::ofstream(base + "/in") << input;
    std::string command = std::string(TRAPCALC_PATH) + " " + args + " <" + base + "/in >" + base +
                          "/out 2>" + base + "/err";
    int status = system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    Outcome run{slurp(base + "/out"), slurp(base + "/err"),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    std::string cleanup = "rm -rf " + base;
    if (system(cleanup.c_str()) != 0)
        run.err += "(cleanup failed)";
    return run;
}

const char kDefaults[] = "10.77\t2.10\t62.57\t1.15\t3.290\t154.69\t145.83\t55.71\t135.92\n";
const char kMetric[] = "10.77\t5.33\t158.93\t1.15\t3.290\t154.69\t145.83\t21.93\t53.51\n";

TEST(Trapcalc, SolvesOneDesignALine) {
    Outcome run = RunTrapcalc("", "7.055 1.625 0.195 29.667 0\n"
                                  "\n"
                                  "  7.055\t4.1275  0.4953\t97.332677164965 1\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kDefaults) + kMetric);
}

TEST(Trapcalc, CarriesTextsOverDesignsWithoutASolutionAsTheWindowDoes) {
    Outcome run = RunTrapcalc("--carry", "0 1.625 0.195 29.667 0\n"
                                         "7.055 1.625 0.195 29.667 0\n"
                                         "7.055 1.625 0.195 0 1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("\t\t\t\t\t\t\t\t\n") + kDefaults + kDefaults);

    Outcome nan = RunTrapcalc("--carry", "7.055 0 0.195 29.667 0\n");
    EXPECT_NE(nan.out.find("nan\n"), std::string::npos) << nan.out;
}

// A line never shows another line's results: what has no finite value is "-".
TEST(Trapcalc, EachLineStandsAlone) {
    const std::string none = "-\t-\t-\t-\t-\t-\t-\t-\t-\n";
    Outcome run = RunTrapcalc("", "7.055 1.625 0.195 29.667 0\n"
                                  "0 1.625 0.195 29.667 0\n"
                                  "7.055 1.625 0.195 0 1\n"
                                  "1e999 1.625 0.195 29.667 0\n"
                                  "7.055 0 0.195 29.667 0\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kDefaults + none + none + none +
                           "261.95\t51.08\t161.47\t261.95\t1.275\t399.20\t56.51\t21.74\t-\n");
}

TEST(Trapcalc, ReadsNumbersAsTheWindowDoes) {
    Outcome run = RunTrapcalc("", "7055d-3 1.625 .195 +29.667 0\n"
                                  "7.055D0 16.25e-1 0.195E0 29.667 0\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kDefaults) + kDefaults);
}

TEST(Trapcalc, SkipsBlankAndCommentLines) {
    Outcome run = RunTrapcalc("", "# frequency form coax capacitance units\n"
                                  "\n \t\r\n"
                                  "  # 40 m\n"
                                  "7.055 1.625 0.195 29.667 0 # not a comment here\n"
                                  "7.055 1.625 0.195 29.667 0\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 5: expected 5 fields, found 10"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    Outcome fine = RunTrapcalc("", "# designs\n\n  # 40 m\n7.055 1.625 0.195 29.667 0\n");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.out, kDefaults);
}

TEST(Trapcalc, StopsAtAMalformedLineNamingItsField) {
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"14.1 abc 0.405 30.785 0", "line 3: the form diameter is not a number: 'abc'"},
        {"2x 1.625 0.195 29.667 0", "line 3: the frequency is not a number: '2x'"},
        {"7.055 1.625 .195x 29.667 0", "line 3: the coax diameter is not a number: '.195x'"},
        {"7.055 1.625 0.195 inf 0", "line 3: the capacitance is not a number: 'inf'"},
        {"nan 1.625 0.195 29.667 0", "the frequency is not a number: 'nan'"},
        {"0x10 1.625 0.195 29.667 0", "the frequency is not a number: '0x10'"},
        {"7,1 1.625 0.195 29.667 0", "the frequency is not a number: '7,1'"},
        {"7.055 1e 0.195 29.667 0", "the form diameter is not a number: '1e'"},
        {"7.055 1.625 0.195 . 0", "the capacitance is not a number: '.'"},
        {"7.055 1.625 0.195 29.667 2", "line 3: the units must be 0 (imperial) or 1 (metric)"},
        {"7.055 1.625 0.195 29.667 metric", "the units must be 0 (imperial) or 1 (metric)"},
        {"7.055 1.625 0.195 29.667 00", "the units must be 0 (imperial) or 1 (metric)"},
        {"7.055 1.625 0.195 29.667", "line 3: expected 5 fields, found 4"},
        {"7.055 1.625 0.195 29.667 0 9", "line 3: expected 5 fields, found 6"},
        {std::string("7.055 1.625 0.195 29.667 0\0", 27), "line 3: a zero byte"},
    };
    for (const auto& c : cases) {
        std::string input = std::string("7.055 1.625 0.195 29.667 0\n\n") + c.line + "\n" +
                            "7.055 1.625 0.195 29.667 0\n";
        Outcome run = RunTrapcalc("", input);
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err.rfind("trapcalc: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, kDefaults) << c.line; // the lines before it, nothing after
    }
}

TEST(Trapcalc, HeaderAndCsvNameTheColumns) {
    const char header[] = "turns\tcoil length (inch or cm)\tcable length (inch or cm)\t"
                          "length/diameter\tinductance (uH)\tcapacitance (pF)\treactance (Ohm)\t"
                          "length influence (kHz per inch or cm)\t"
                          "turn influence (kHz per inch or cm)\n";
    Outcome tabs = RunTrapcalc("--header", "7.055 1.625 0.195 29.667 0\n");
    EXPECT_EQ(tabs.out, header + std::string(kDefaults));

    Outcome csv = RunTrapcalc("--csv --carry", "0 1.625 0.195 29.667 0\n");
    EXPECT_EQ(csv.out.substr(0, 31), "turns,coil length (inch or cm),");
    EXPECT_EQ(csv.out.substr(csv.out.find('\n') + 1), ",,,,,,,,\n");

    Outcome one = RunTrapcalc("--csv 7.055 4.1275 0.4953 97.332677164965 --metric", "");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("coil length (cm),"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find(",turn influence (kHz per cm)\n10.77,5.33,"), std::string::npos);
}

TEST(Trapcalc, LabelsOneDesignGivenAsArguments) {
    Outcome imperial = RunTrapcalc("7.055 1.625 0.195 29.667", "");
    EXPECT_EQ(imperial.status, 0);
    EXPECT_NE(imperial.out.find("2.10 inches"), std::string::npos) << imperial.out;
    EXPECT_NE(imperial.out.find("135.92 kHz/inch"), std::string::npos) << imperial.out;
    EXPECT_NE(imperial.out.find("3.290 uH"), std::string::npos) << imperial.out;

    Outcome metric = RunTrapcalc("7.055 4.1275 0.4953 97.332677164965 --metric", "");
    EXPECT_EQ(metric.status, 0);
    EXPECT_NE(metric.out.find("5.33 cm"), std::string::npos) << metric.out;
    EXPECT_NE(metric.out.find("53.51 kHz/cm"), std::string::npos) << metric.out;
}

TEST(Trapcalc, RejectsBadArguments) {
    const char* cases[] = {"7.055 1.625 0.195",
                           "7.055 1.625 0.195 29.667 5",
                           "7.055 1.625 x 29.667",
                           "7.055 1.625 0.195x 29.667",
                           "7.055 \" 1.625\" 0.195 29.667",
                           "7.055 1.625 0.195 29.667 --imperial",
                           "7.055 1.625 0.195 29.667 --carry",
                           "--metric"};
    for (const char* args : cases) {
        Outcome run = RunTrapcalc(args, "");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_FALSE(run.err.empty()) << args;
    }
    Outcome none = RunTrapcalc("0 1.625 0.195 29.667", "");
    EXPECT_EQ(none.status, 1);
    Outcome help = RunTrapcalc("--help", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: trapcalc"), std::string::npos);
    for (const char* option : {"--carry", "--header", "--csv", "--version", "--metric"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    Outcome version = RunTrapcalc("--version", "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("trapcalc ", 0), 0u) << version.out;

    Outcome degenerate = RunTrapcalc("7.055 0 0.195 29.667", "");
    EXPECT_EQ(degenerate.status, 0);
    EXPECT_NE(degenerate.out.find("Turn influence:    - kHz/inch"), std::string::npos)
        << degenerate.out;
}

} // namespace

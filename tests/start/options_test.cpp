/*
 * Tests the reading of the program's command line into StartOptions, the help and version texts,
 * and PrintStartText writing one of those texts to a stream. Each parse goes through Parse, which
 * puts a program name in front as argv[0]. The cases show the arguments read left to right: a
 * later unit option overrides an earlier one, the first unknown argument ends the reading with an
 * error while what came before stays set, and --help ends it with nothing after checked. Printing
 * must put the whole text into a file, and must fail on /dev/full with status 1 and a one-line
 * reason.
 */
#include "start/options.h"

#include "tests/support/project_version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// args comes by value, so inserting the program name leaves the caller's list alone; the count
// passed includes that name.
StartOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quorvin");
    return ParseStartOptions((int)args.size(), args.data());
}

TEST(StartOptions, ReadsEveryOptionAndRefusesTheRest) {
    struct Case {
        std::vector<const char*> args;
        StartAction action;
        bool here;
        StartUnits units;
        const char* error;
    };
    // An empty error text means no error is expected.
    const Case cases[] = {
        {{}, StartAction::Run, false, StartUnits::Saved, ""},
        {{"--here"}, StartAction::Run, true, StartUnits::Saved, ""},
        {{"--metric"}, StartAction::Run, false, StartUnits::Metric, ""},
        {{"--imperial", "--here"}, StartAction::Run, true, StartUnits::Imperial, ""},
        // The last unit option wins.
        {{"--metric", "--imperial"}, StartAction::Run, false, StartUnits::Imperial, ""},
        {{"--imperial", "--metric"}, StartAction::Run, false, StartUnits::Metric, ""},
        {{"--help"}, StartAction::Help, false, StartUnits::Saved, ""},
        {{"-h"}, StartAction::Help, false, StartUnits::Saved, ""},
        {{"--version"}, StartAction::Version, false, StartUnits::Saved, ""},
        // --help ends the reading: what follows it is not checked.
        {{"--help", "--bogus"}, StartAction::Help, false, StartUnits::Saved, ""},
        {{"--bogus", "--help"},
         StartAction::Error,
         false,
         StartUnits::Saved,
         "unknown option '--bogus'"},
        {{"--here", "-x"}, StartAction::Error, true, StartUnits::Saved, "unknown option '-x'"},
        {{"--Metric"}, StartAction::Error, false, StartUnits::Saved, "unknown option '--Metric'"},
        {{"--metric=yes"},
         StartAction::Error,
         false,
         StartUnits::Saved,
         "unknown option '--metric=yes'"},
        {{"file.ini"},
         StartAction::Error,
         false,
         StartUnits::Saved,
         "unexpected argument 'file.ini'"},
        {{""}, StartAction::Error, false, StartUnits::Saved, "unexpected argument ''"},
    };
    for (const Case& c : cases) {
        StartOptions options = Parse(c.args);
        std::string shown;
        for (const char* arg : c.args)
            shown += std::string(" ") + arg;
        // The arguments are joined into one trace line so a failing case can be told apart.
        SCOPED_TRACE(shown);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.here, c.here);
        EXPECT_EQ(options.units, c.units);
        EXPECT_EQ(options.error, c.error);
    }
}

TEST(StartOptions, QuietResultsGoesWithTheOthersAndTakesNoValue) {
    struct Case {
        std::vector<const char*> args;
        StartAction action;
        bool quiet;
        StartUnits units;
    };
    const Case cases[] = {
        {{}, StartAction::Run, false, StartUnits::Saved},
        {{"--quiet-results"}, StartAction::Run, true, StartUnits::Saved},
        {{"--metric", "--quiet-results", "--here"}, StartAction::Run, true, StartUnits::Metric},
        {{"--quiet-results=yes"}, StartAction::Error, false, StartUnits::Saved},
        {{"--quiet"}, StartAction::Error, false, StartUnits::Saved},
    };
    for (const Case& c : cases) {
        StartOptions options = Parse(c.args);
        // Only the first argument is traced, which is enough to tell these cases apart.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.quietResults, c.quiet);
        EXPECT_EQ(options.units, c.units);
    }
}

TEST(StartOptions, HelpNamesEveryOptionAndWhereTheFilesLive) {
    std::string usage = StartUsageText();
    // rfind from 0 checks that the text starts with the usage line.
    EXPECT_EQ(usage.rfind("Usage: quorvin ", 0), 0u);
    for (const char* word :
         {"--here", "--metric", "--imperial", "--quiet-results", "--help", "--version",
          "coaxtype.tbl", "Quorvin.ini", "$XDG_CONFIG_HOME/quorvin", "~/.config/quorvin"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

TEST(StartOptions, VersionIsTheProjectsWithTheLicence) {
    std::string version = StartVersionText();
    EXPECT_EQ(version.substr(0, version.find('\n')),
              "quorvin (Quorvin) " + ProjectVersion(__FILE__));
    EXPECT_NE(version.find("GNU GPL version 3 or later"), std::string::npos) << version;
    EXPECT_NE(version.find("There is NO WARRANTY"), std::string::npos) << version;
    EXPECT_EQ(version.back(), '\n');
}

TEST(StartOptions, PrintsHelpAndVersionWholeOrFailsSayingWhy) {
    char path[] = "/tmp/quorvin_options_XXXXXX";
    // mkstemp makes and opens a file with a unique name; the descriptor is closed at once because
    // the file is opened again by name with fopen.
    int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    for (StartAction action : {StartAction::Help, StartAction::Version}) {
        std::string text = action == StartAction::Help ? StartUsageText() : StartVersionText();
        // The file is read straight after the call, so the check needs the whole text to have
        // reached the file by the time PrintStartText returns.
        EXPECT_EQ(PrintStartText(action, fopen(path, "w")), 0);
        std::ifstream file(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), text);
    }
    unlink(path);

    const struct {
        StartAction action;
        const char* mode; // how /dev/full is opened
        const char* message;
    } failures[] = {
        {StartAction::Help, "w", "quorvin: cannot write the help text: No space left on device\n"},
        {StartAction::Version, "w", "quorvin: cannot write the version: No space left on device\n"},
        // Open for reading only, as a standard output that was closed is for writing.
        {StartAction::Version, "r", "quorvin: cannot write the version: Bad file descriptor\n"},
    };
    for (const auto& c : failures) {
        // Writes to /dev/full fail with no space left on the device; a stream opened only for
        // reading fails its writes with a bad file descriptor.
        FILE* out = fopen("/dev/full", c.mode);
        ASSERT_NE(out, nullptr);
        // Standard error is captured around the call so the reason printed can be compared
        // exactly.
        testing::internal::CaptureStderr();
        int status = PrintStartText(c.action, out);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(status, 1);
    }
}

} // namespace

// The command line of the desktop program.
#pragma once

#include <cstdio>
#include <string>

enum class StartAction { Run, Help, Version, Error };
enum class StartUnits { Saved, Metric, Imperial };

struct StartOptions {
    StartAction action = StartAction::Run;
    bool here = false;                    // work in the current directory, whatever it holds
    StartUnits units = StartUnits::Saved; // the last of --metric and --imperial wins
    bool quietResults = false;            // screen readers are not told the results after a step
    std::string error;                    // for Error: what was wrong, one line
};

// Reads argv[1..argc-1]. --help (-h) and --version end the reading at once.
StartOptions ParseStartOptions(int argc, const char* const* argv);

// The text of --help; the usage line of an error is its first line.
const char* StartUsageText();
// The text of --version: the name, the version and the licence.
std::string StartVersionText();

// Prints the text of --help (action Help) or --version (Version) to out and closes out, so
// that an error of the last write is seen too. Returns the exit status: 0 when all of it
// was written; 1, after one line on standard error saying why, when it was not (a full
// disk, a closed output).
int PrintStartText(StartAction action, FILE* out);

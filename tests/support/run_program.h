// Running one of our command-line programs from the outside, as a user's shell does: the
// arguments in, what it printed and its exit status out.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

struct Outcome {
    std::string out;
    std::string err;
    int status; // the exit status; -1 when the program did not exit
};

struct RunSetup {
    std::string input;   // standard input
    bool merged = false; // standard error goes where standard output goes
    // Replace the redirections of standard input and output (such as "</tmp" or ">/dev/full").
    std::string from, to;
    // Shell words before the program: variables for it, or commands before it that may use
    // $PWD, the folder it runs in.
    std::string before;
    // Files written in the folder first: name and contents.
    std::vector<std::pair<std::string, std::string>> files;
};

// Runs "program args" through the shell in a fresh folder of its own, removed afterwards.
inline Outcome RunProgram(const std::string& program, const std::string& args,
                          const RunSetup& setup = RunSetup()) {
    char dir[] = "/tmp/quorvin_runXXXXXX";
    if (!mkdtemp(dir))
        return {"", "mkdtemp failed", -1};
    std::string base(dir);
    std::ofstream(base + "/in") << setup.input;
    for (const auto& [name, contents] : setup.files)
        std::ofstream(base + "/" + name, std::ios::binary) << contents;
    std::string from = setup.from.empty() ? "<" + base + "/in" : setup.from;
    std::string to = setup.to.empty() ? ">" + base + "/out" : setup.to;
    std::string command = "cd " + base + " && " + setup.before + " " + program + " " + args + " " +
                          from + " " + to + " " + (setup.merged ? "2>&1" : "2>" + base + "/err");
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

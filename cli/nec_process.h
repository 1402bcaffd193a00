// nec2c run within bounds: in a process group of its own (a job object on Windows) that is
// ended with it and with trapplan, within a time limit, a memory limit and a limit on the
// size of what it writes. A stop asked for meanwhile (Ctrl+C, SIGTERM, SIGHUP) ends nec2c at
// once and is handed back, so that the caller removes its files before trapplan ends.
#pragma once

#include <string>
#include <vector>
#ifndef _WIN32
#include <signal.h>
#endif

struct NecLimits {
    double seconds;                 // each run's time, from its start
    unsigned long long memoryBytes; // the program's address space
    unsigned long long outputBytes; // each file it writes
};

// What HoldStops changed, for ReleaseStops.
struct HeldStops {
#ifndef _WIN32
    sigset_t mask;          // the signal mask as it was
    struct sigaction child; // SIGCHLD's action as it was
    sigset_t waited;        // the stops held back and SIGCHLD
#else
    int unused;
#endif
};

// Holds back the stops (those not ignored) until ReleaseStops, so that the work folder made
// after it is removed whatever comes.
void HoldStops(HeldStops* held);

// Lets the stops through again; with stop (a signal number, or 1 on Windows), ends trapplan
// as that stop would have.
void ReleaseStops(HeldStops* held, int stop);

// One run of the program: its input and output files, and how it went.
struct NecJob {
    std::string in, out;
    bool ok;           // it exited with status 0
    std::string error; // why not
};

// Runs program once for each job, up to parallel of them at once, each as RunBounded runs
// it. False when a stop came meanwhile (its signal number, or 1 on Windows, in *stop): every
// run has been ended then. mostAtOnce, when given, receives how many ran at once at most.
bool RunBoundedAll(const HeldStops* held, const std::string& program, std::vector<NecJob>* jobs,
                   int parallel, const NecLimits& limits, int* stop, int* mostAtOnce = nullptr);

// Runs program with the arguments -iIN and -oOUT, its standard input and output the null
// device, and waits for it within limits. True when it exited with status 0; otherwise
// false with the reason in error. *stop receives a stop that came meanwhile (0: none); the
// program and everything it started have been ended then.
// held is what HoldStops gave: the stops are held while it runs.
bool RunBounded(const HeldStops* held, const std::string& program, const std::string& in,
                const std::string& out, const NecLimits& limits, int* stop, std::string* error);

/*
 * Runs nec2c under a time, memory and output-size limit. On POSIX each run gets a process group of
 * its own; on Windows it gets a job object. HoldStops blocks SIGCHLD and the stops that are not
 * ignored before any files are made. RunBoundedAll then forks up to parallel children and sleeps
 * in sigtimedwait on those same signals, so a child ending or a stop wakes it. ReleaseStops
 * restores the mask and SIGCHLD's action and, when given a stop, re-raises it. On Windows a
 * console handler ends the current job object and the runs go one at a time.
 */
#include "cli/nec_process.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

#ifndef _WIN32

namespace {

const int kStops[] = {SIGINT, SIGTERM, SIGHUP};

bool IsStop(int signal) {
    for (int stop : kStops) {
        if (signal == stop)
            return true;
    }
    return false;
}

// The body is empty because SIGCHLD stays blocked and is taken by sigtimedwait; the handler only
// gives it an action other than the default.
void NoteChild(int) {}

// A monotonic clock keeps changes to the wall clock from moving any deadline.
double Now() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void StartChild(const HeldStops& held, pid_t parent, const char* program,
                             const char* inArg, const char* outArg, const NecLimits& limits) {
    // The child leads its own group so kill(-pid) also reaches whatever it starts. The parent
    // makes the same call, so whichever process runs first, the group exists.
    setpgid(0, 0);
#ifdef __linux__
    // Ended with trapplan, even when trapplan is killed outright (also before this call).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent has already died before prctl, the child has been re-parented and ends itself
    // here.
    if (getppid() != parent)
        _exit(127);
#else
    (void)parent;
#endif
    // RLIMIT_AS bounds the address space. RLIMIT_FSIZE makes any write past the limit raise
    // SIGXFSZ, which Finish reports.
    struct rlimit memory = {(rlim_t)limits.memoryBytes, (rlim_t)limits.memoryBytes};
    setrlimit(RLIMIT_AS, &memory);
    struct rlimit output = {(rlim_t)limits.outputBytes, (rlim_t)limits.outputBytes};
    setrlimit(RLIMIT_FSIZE, &output);
    // Standard input and output go to the null device, and standard error is kept.
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        // The descriptor is not closed when it is itself 0 or 1.
        if (null > 1)
            close(null);
    }
    // The blocked mask would survive exec, so the caller's original mask is put back first.
    sigprocmask(SIG_SETMASK, &held.mask, nullptr);
    execl(program, program, inArg, outArg, (char*)nullptr);
    // A failed exec shows as exit status 127 in Finish.
    _exit(127);
}

} // namespace

void HoldStops(HeldStops* held) {
    sigemptyset(&held->waited);
    sigaddset(&held->waited, SIGCHLD);
    for (int stop : kStops) {
        struct sigaction now;
        // A stop that trapplan was started to ignore stays ignored.
        if (sigaction(stop, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            sigaddset(&held->waited, stop);
    }
    // The previous mask is saved in held->mask for ReleaseStops.
    sigprocmask(SIG_BLOCK, &held->waited, &held->mask);
    // SIGCHLD is waited for; an action of its own makes sure it is kept until then.
    struct sigaction child = {};
    child.sa_handler = NoteChild;
    sigemptyset(&child.sa_mask);
    sigaction(SIGCHLD, &child, &held->child);
}

void ReleaseStops(HeldStops* held, int stop) {
    // SIGCHLD's old action is restored while SIGCHLD is still blocked.
    sigaction(SIGCHLD, &held->child, nullptr);
    if (stop != 0) {
        // Stdio buffers are flushed because ending by a signal does not flush them.
        fflush(stdout);
        // With the default action and only this stop unblocked, raise ends the process as that
        // signal would have.
        signal(stop, SIG_DFL);
        sigdelset(&held->mask, stop);
        sigprocmask(SIG_SETMASK, &held->mask, nullptr);
        raise(stop);
        _exit(128 + stop); // not reached
    }
    sigprocmask(SIG_SETMASK, &held->mask, nullptr);
}

namespace {

// job indexes the jobs vector, and deadline is in Now() seconds.
struct Running {
    pid_t pid;
    size_t job;
    double deadline;
};

// Ends a run's program and whatever it started, and tells how it went.
void Finish(const Running& run, bool late, const NecLimits& limits, NecJob* job) {
    // The whole group is killed even after a normal exit, to end anything it left behind. The
    // child is kept as a zombie by WNOWAIT, so its group id is still its own.
    kill(-run.pid, SIGKILL);
    int status = 0;
    // The wait is repeated when a signal interrupts it.
    while (waitpid(run.pid, &status, 0) < 0) {
        if (errno != EINTR) {
            job->error = std::string("cannot wait for nec2c: ") + strerror(errno);
            return;
        }
    }
    // A late run is reported as late, not by the status that the SIGKILL above gave it.
    if (late) {
        char text[96];
        snprintf(text, sizeof text, "nec2c did not finish within %.0f s", limits.seconds);
        job->error = text;
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) {
        // For example, 67108864 >> 20 is 64 MB.
        job->error = "nec2c's output grew past " + std::to_string(limits.outputBytes >> 20) + " MB";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        job->error = WIFEXITED(status)
                         ? "nec2c failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                         : "nec2c was ended by signal " + std::to_string(WTERMSIG(status));
    } else {
        job->ok = true;
    }
}

} // namespace

bool RunBoundedAll(const HeldStops* held, const std::string& program, std::vector<NecJob>* jobs,
                   int parallel, const NecLimits& limits, int* stop, int* mostAtOnce) {
    *stop = 0;
    if (mostAtOnce != nullptr)
        *mostAtOnce = 0;
    // Jobs never reached because of a stop keep "not run".
    for (NecJob& job : *jobs) {
        job.ok = false;
        job.error = "not run";
    }
    fflush(stdout);
    fflush(stderr);
    // The parent's id lets the child notice it was orphaned.
    pid_t parent = getpid();
    std::vector<Running> running;
    size_t next = 0;
    while (next < jobs->size() || !running.empty()) {
        // At least one child runs at a time, even when parallel is 0 or negative.
        while ((int)running.size() < std::max(parallel, 1) && next < jobs->size()) {
            NecJob& job = (*jobs)[next];
            std::string inArg = "-i" + job.in, outArg = "-o" + job.out;
            pid_t child = fork();
            // A failed fork leaves the job with its error, and the loop goes on to the next job.
            if (child < 0) {
                job.error = std::string("cannot start nec2c: ") + strerror(errno);
            } else {
                if (child == 0)
                    StartChild(*held, parent, program.c_str(), inArg.c_str(), outArg.c_str(),
                               limits);
                // The group exists before anything is sent to it, whichever runs first.
                setpgid(child, child);
                // Each deadline counts from that run's own start.
                running.push_back({child, next, Now() + limits.seconds});
                if (mostAtOnce != nullptr && (int)running.size() > *mostAtOnce)
                    *mostAtOnce = (int)running.size();
            }
            ++next;
        }
        bool ended = false;
        // Each child is polled without blocking; i is not advanced when an entry is erased.
        for (size_t i = 0; i < running.size();) {
            siginfo_t info;
            info.si_pid = 0;
            // Left a zombie (WNOWAIT): its group cannot be taken by another process meanwhile.
            bool exited =
                waitid(P_PID, (id_t)running[i].pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == running[i].pid;
            bool late = !exited && Now() >= running[i].deadline;
            if (exited || late) {
                Finish(running[i], late, limits, &(*jobs)[running[i].job]);
                running.erase(running.begin() + (long)i);
                ended = true;
            } else {
                ++i;
            }
        }
        // After an end, the loop goes back first to start waiting jobs before sleeping.
        if (ended || running.empty())
            continue;
        double deadline = running[0].deadline;
        for (const Running& run : running)
            deadline = std::min(deadline, run.deadline);
        // For example, a deadline at 10.2 s with Now() at 9.7 s gives a wait of {0, 500000000}.
        double left = std::max(deadline - Now(), 0.0);
        // A child that ends meanwhile leaves SIGCHLD pending: the wait returns at once.
        struct timespec wait = {(time_t)left, (long)((left - (time_t)left) * 1e9)};
        // SIGCHLD only wakes the loop. A timeout returns -1, and deadlines are checked again.
        int signal = sigtimedwait(&held->waited, nullptr, &wait);
        // The stop signal has been taken from the pending set; ReleaseStops raises it again for
        // the caller.
        if (signal > 0 && IsStop(signal)) {
            *stop = signal;
            for (const Running& run : running) {
                NecJob& job = (*jobs)[run.job];
                Finish(run, false, limits, &job);
                // A run that happened to exit with status 0 still counts as stopped.
                job.ok = false;
                job.error = "stopped";
            }
            return false;
        }
    }
    return true;
}

bool RunBounded(const HeldStops* held, const std::string& program, const std::string& in,
                const std::string& out, const NecLimits& limits, int* stop, std::string* error) {
    std::vector<NecJob> jobs = {{in, out, false, ""}};
    if (!RunBoundedAll(held, program, &jobs, 1, limits, stop)) {
        *error = "stopped";
        return false;
    }
    *error = jobs[0].error;
    return jobs[0].ok;
}

#else // Windows: a job object holds nec2c and whatever it starts.

namespace {

// This is read by OnStop on the console handler's own thread.
HANDLE g_job = NULL;
volatile LONG g_stopped = 0;

// Returning TRUE keeps the console from ending the process, so RunBounded returns and the caller
// can remove its files.
BOOL WINAPI OnStop(DWORD) {
    InterlockedExchange(&g_stopped, 1);
    HANDLE job = g_job;
    if (job != NULL)
        TerminateJobObject(job, 1);
    return TRUE; // trapplan removes its files, then ends
}

} // namespace

void HoldStops(HeldStops*) {
    SetConsoleCtrlHandler(OnStop, TRUE);
}

void ReleaseStops(HeldStops*, int stop) {
    SetConsoleCtrlHandler(OnStop, FALSE);
    if (stop != 0) {
        fflush(stdout);
        ExitProcess(0xC000013A); // the status of a program ended by Ctrl+C
    }
}

bool RunBounded(const HeldStops*, const std::string& program, const std::string& in,
                const std::string& out, const NecLimits& limits, int* stop, std::string* error) {
    *stop = 0;
    // A stop that came between runs is consumed here, and nothing is started.
    if (InterlockedExchange(&g_stopped, 0) != 0) {
        *stop = 1;
        *error = "stopped";
        return false;
    }
    std::string command = "\"" + program + "\" \"-i" + in + "\" \"-o" + out + "\"";
    HANDLE job = CreateJobObjectA(NULL, NULL);
    if (job == NULL) {
        *error = "cannot start nec2c (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit = {};
    limit.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limit.ProcessMemoryLimit = (SIZE_T)limits.memoryBytes;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit);
    // An inheritable null device becomes the child's standard input and output.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE null = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, NULL);
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = null;
    start.hStdOutput = null;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    // CreateProcessA needs a writable command line.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    // The process starts suspended, so it is in the job before it can start anything of its own.
    BOOL started = CreateProcessA(program.c_str(), line.data(), NULL, NULL, TRUE, CREATE_SUSPENDED,
                                  NULL, NULL, &start, &process);
    if (null != INVALID_HANDLE_VALUE)
        CloseHandle(null);
    if (!started) {
        *error = "cannot start nec2c (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(job);
        return false;
    }
    AssignProcessToJobObject(job, process.hProcess);
    g_job = job;
    ResumeThread(process.hThread);
    // For example, 30 s becomes 30000 ms.
    DWORD waited = WaitForSingleObject(process.hProcess, (DWORD)(limits.seconds * 1000));
    bool late = waited == WAIT_TIMEOUT;
    // This ends a late run, and after a normal exit it ends anything left behind in the job.
    TerminateJobObject(job, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    // g_job is cleared before its handle is closed.
    g_job = NULL;
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(job);
    // A console stop is checked first, since the termination it caused would otherwise read as a
    // failure.
    if (InterlockedExchange(&g_stopped, 0) != 0) {
        *stop = 1;
        *error = "stopped";
        return false;
    }
    if (late) {
        char text[96];
        snprintf(text, sizeof text, "nec2c did not finish within %.0f s", limits.seconds);
        *error = text;
        return false;
    }
    if (code != 0) {
        *error = "nec2c failed (status " + std::to_string((unsigned long)code) + ")";
        return false;
    }
    return true;
}

// One at a time: the console's stop ends the one job object there is.
bool RunBoundedAll(const HeldStops* held, const std::string& program, std::vector<NecJob>* jobs,
                   int, const NecLimits& limits, int* stop, int* mostAtOnce) {
    *stop = 0;
    // Windows runs are never parallel, so at most one runs at once.
    if (mostAtOnce != nullptr)
        *mostAtOnce = jobs->empty() ? 0 : 1;
    for (NecJob& job : *jobs) {
        job.ok = false;
        job.error = "not run";
    }
    for (NecJob& job : *jobs) {
        // Jobs run in order; after a stop, the rest keep "not run".
        job.ok = RunBounded(held, program, job.in, job.out, limits, stop, &job.error);
        if (*stop != 0)
            return false;
    }
    return true;
}
#endif

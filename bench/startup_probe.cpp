// bench_startup_probe: how long a program takes from exec to its first window being mapped
// on the X display, and its peak resident memory once that window is up.
//
//   bench_startup_probe SETTLE_MS PROGRAM [ARGS...]
//
// Prints "MAPPED_MS PEAK_KB CPU_MS": the milliseconds from just before exec to the
// MapNotify of the first top-level window, the program's VmHWM SETTLE_MS later (by then it
// has drawn), and the processor time its main thread had used when the window was mapped
// (which, unlike the first figure, does not grow when other programs keep the processor
// busy). Then ends the program with SIGTERM and waits for it.
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// Nanoseconds on the processor, from the scheduler's statistics of the main thread.
double CpuMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = -1e6;
    stat >> nanoseconds;
    return nanoseconds / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: bench_startup_probe SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    int settle = std::atoi(argv[1]);
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "bench_startup_probe: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    double cpu = -1;
    int fd = ConnectionNumber(display);
    while (mapped < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && mapped < 0) {
                mapped = std::chrono::duration<double, std::milli>(
                             std::chrono::steady_clock::now() - start)
                             .count();
                cpu = CpuMilliseconds(child);
            }
        }
        if (mapped >= 0)
            break;
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 10000) == 0) {
            fprintf(stderr, "bench_startup_probe: no window within 10 s\n");
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    long peak = PeakKilobytes(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    printf("%.1f %ld %.1f\n", mapped, peak, cpu);
    XCloseDisplay(display);
    return 0;
}

// Signals through sigwait on a thread of their own: nothing runs inside a signal handler.
#include "start/signals.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace {

void (*g_requestClose)() = nullptr;

sigset_t CloseSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

double g_patience = 0;

double Now() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

void* WaitForSignals(void*) {
    sigset_t set = CloseSignals();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    g_requestClose();
    // A session that ends sends several signals in a row (SIGHUP, then SIGTERM): they wait
    // for the close under way, which saves the design. One that comes when the close has
    // had its time and the program still runs ends it.
    double asked = Now();
    for (;;) {
        if (sigwait(&set, &signal) == 0 && Now() - asked >= g_patience)
            break;
    }
    // The second one ends the process as if nothing had caught it.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    raise(signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    return nullptr;
}

} // namespace

bool CloseOnSignals(void (*requestClose)(), double patience) {
    g_requestClose = requestClose;
    g_patience = patience;
    sigset_t set = CloseSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &set, &previous);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, WaitForSignals, nullptr) != 0) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return false;
    }
    pthread_detach(thread);
    return true;
}
